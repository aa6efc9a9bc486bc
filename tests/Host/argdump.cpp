// A small program for the process tests: writes each of its arguments after the first, each followed by
// a NUL byte, into the file named by the first, and exits with the number of arguments it wrote.

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 100;
    std::FILE *out = std::fopen(argv[1], "wb");
    if (!out)
        return 101;
    for (int i = 2; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
    std::fclose(out);
    return argc - 2;
}
