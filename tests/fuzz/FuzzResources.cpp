// The resources server's answer: any body is parsed as the resources client
// parses it (JsonBody), checked as a resources list, and its product entry
// read into a product description (release notes written under a temporary
// folder).
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzParts.h"
#include "JsonBody.h"
#include "ProductDescription.h"
#include "ProductDescriptionFactory.h"
#include "ProductResources.h"
#include "Resources.h"

namespace
{
using namespace Tobrisk::UpdateManager;

constexpr const char* kSku = "K2";
constexpr const char* kType = "soft";
constexpr const char* kLocalVersion = "2.0.0";

std::string& Dossier()
{
    static std::string dossier = [] {
        std::string modele = (std::filesystem::temp_directory_path() / "korvane-fuzz-XXXXXX").string();
        FuzzParts::Check(::mkdtemp(modele.data()) != nullptr, "a temporary folder");
        Tobrisk::CSingleton<Resources>::getInstance()->mResourcesFolder = modele + "/";
        return modele;
    }();
    return dossier;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Dossier();
    boost::property_tree::ptree arbre;
    std::string erreur;
    if (!JsonBody::Parse(std::string(reinterpret_cast<const char*>(data), size), arbre, erreur))
        return 0;
    const ProductResources ressources(arbre);
    if (!ressources.IsValidResources())
        return 0;
    ProductDescription description;
    ProductDescriptionFactory().Create(kSku, kType, kLocalVersion, ressources.GetProductProperties(), description);
    return 0;
}
