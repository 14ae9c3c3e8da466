// Temporary entry point until the process frame is built.
int main() { return 0; }
