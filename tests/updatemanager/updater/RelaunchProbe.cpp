// Stands in for the program the updater starts after an update: records its
// process id and its arguments, each ended by a NUL, in the file named by
// KORVANE2_PROBE_RECORD.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    const char* record = std::getenv("KORVANE2_PROBE_RECORD");
    if (record == nullptr)
        return 2;
    std::FILE* out = std::fopen(record, "wb");
    if (out == nullptr)
        return 2;
    std::fprintf(out, "%ld", static_cast<long>(::getpid()));
    std::fputc('\0', out);
    for (int i = 0; i < argc; ++i) {
        std::fputs(argv[i], out);
        std::fputc('\0', out);
    }
    std::fclose(out);
    return 0;
}
