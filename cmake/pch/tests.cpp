// Builds the tests' precompiled header; holds no code.
int main() { return 0; }
