// The log of book games.
#include "proxy/gameLog.h"

#include "proxy/moveText.h"

void gameLogName(const std::tm& local, char* name, int capacity) {
    // tm counts years from 1900 and months from 0, so both are adjusted.
    std::snprintf(name, size_t(capacity), "pagewick-%04i-%02i-%02i-%02i-%02i-%02i.log", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

void writeGameLog(std::FILE* log, const uint16_t* game, int count) {
    if (log == nullptr || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        char text[6];
        coordinateText(game[i], text);
        // coordinateText puts a line feed here; the blank replaces it, so all moves stay on one
        // line.
        text[4] = ' ';
        std::fwrite(text, 1, 5, log);
    }
    std::fwrite("\r\n", 1, 2, log);
    // Flushed so the finished line does not wait for fclose.
    std::fflush(log);
}
