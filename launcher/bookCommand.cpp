#include "launcher/bookCommand.h"

BookCommand bookCommand(const std::string& program, int plyLimit, const std::string& outputFolder,
                        const std::string& pgnPath) {
    BookCommand command;
    command.arguments.push_back(program);
    command.arguments.push_back("-" + std::to_string(plyLimit));
    std::string output = "-o";
    output += outputFolder;
    output += '/';
    output += BookFileLeafName;
    command.arguments.push_back(output);
    command.arguments.push_back(pgnPath);
    return command;
}

std::string bookCommandText(const BookCommand& command) {
    std::string text;
    for (const std::string& argument : command.arguments) {
        if (!text.empty()) text += ' ';
        text += argument;
    }
    return text;
}
