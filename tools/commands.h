// The developer tool's commands; each answers the process exit code.
#pragma once

int perftCommand(int argc, char** argv);
int evalCommand(int argc, char** argv);
int benchCommand(int argc, char** argv);
int bookCommand(int argc, char** argv);
