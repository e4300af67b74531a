# Writes a C++ source holding a file's bytes: cmake -DENTREE=file
# -DSORTIE=source.cpp -DNOM=symbol -P EmbarqueFichier.cmake. The source
# defines `const unsigned char NOM[]` and `const std::size_t NOMTaille`.
file(READ "${ENTREE}" octets HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," octets "${octets}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" octets "${octets}")
file(WRITE "${SORTIE}.tmp" "// Generated from ${ENTREE}; do not edit.\n#include <cstddef>\n\nextern const unsigned char ${NOM}[] = {\n${octets}};\nextern const std::size_t ${NOM}Taille = sizeof ${NOM};\n")
file(RENAME "${SORTIE}.tmp" "${SORTIE}")
