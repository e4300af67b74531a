#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A whole file's bytes, empty when it cannot be read. One bulk copy of the
// stream's buffer: a character-by-character read took a tenth of a fuzz
// input's time under AddressSanitizer.
inline std::string ContenuFichier(const std::filesystem::path& chemin)
{
    std::ifstream in(chemin, std::ios::binary);
    std::ostringstream contenu;
    if (in)
        contenu << in.rdbuf();
    return contenu.str();
}
