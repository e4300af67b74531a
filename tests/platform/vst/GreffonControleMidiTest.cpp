// A controller learnt in an earlier session drives its parameter through the
// plug-in's shared object: the map is read from the data root at
// construction, the controller's value glides the parameter block by block
// within the binding's range, and the map is written back when the last
// instance goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HoteVst.h"

namespace
{
constexpr const char* kVariableRacine = "KORVANE2_DATA_ROOT";
constexpr int kParametre = 40;

// A fresh data root with one control map, the default, that binds CC 20 to
// the parameter over 0.2..0.6.
class RacineAvecCarte
{
public:
    RacineAvecCarte()
    {
        std::string modele = (std::filesystem::temp_directory_path() / "korvane-carte-XXXXXX").string();
        if (::mkdtemp(modele.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        racine_ = modele;
        if (const char* avant = std::getenv(kVariableRacine))
            avant_ = avant;
        ::setenv(kVariableRacine, racine_.c_str(), 1);
        std::filesystem::create_directories(racine_ / "control");
        Ecrit("control/Apprise.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map name=\"Apprise\" id=\"3\"><map name=\"map\">"
              "<control type=\"cc\" id=\"20\"><entry param=\"40\" min=\"0.2\" max=\"0.6\"/></control>"
              "</map></map>\n");
        Ecrit("control/configurations.props", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                              "  <VALUE name=\"default\" val=\"Apprise\"/>\n</PROPERTIES>\n");
    }
    ~RacineAvecCarte()
    {
        if (avant_.empty())
            ::unsetenv(kVariableRacine);
        else
            ::setenv(kVariableRacine, avant_.c_str(), 1);
        std::error_code ignore;
        std::filesystem::remove_all(racine_, ignore);
    }
    std::string Lit(const std::string& relatif) const
    {
        std::ifstream f(racine_ / relatif);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

private:
    void Ecrit(const std::string& relatif, const std::string& texte) const
    {
        std::ofstream(racine_ / relatif) << texte;
    }

    std::filesystem::path racine_;
    std::string avant_;
};
} // namespace

TEST(GreffonControleMidi, ALearntControllerDrivesItsParameterWithinItsRange)
{
    RacineAvecCarte racine;
    {
        HoteVst h;
        ASSERT_TRUE(h.Charge(KORVANE2_SO)) << h.Erreur();
        h.Demarre(44100.0f, 512);
        AEffect* e = h.Effet();
        const float avant = e->getParameter(e, kParametre);
        std::vector<float> g, d;
        // Controller 20 at its top: the parameter heads for the range's max.
        h.Rend({{0, {0xB0, 20, 127}}}, g, d, 512, 512);
        const float enRoute = e->getParameter(e, kParametre);
        EXPECT_NE(enRoute, avant);
        EXPECT_LT(enRoute, 0.6f);
        h.Rend({}, g, d, 44100, 512);
        EXPECT_FLOAT_EQ(e->getParameter(e, kParametre), 0.6f);
        // At its bottom: back down to the range's min.
        h.Rend({{h.Position(), {0xB0, 20, 0}}}, g, d, 44100, 512);
        EXPECT_FLOAT_EQ(e->getParameter(e, kParametre), 0.2f);
        // Another controller drives nothing.
        h.Rend({{h.Position(), {0xB0, 21, 127}}}, g, d, 4096, 512);
        EXPECT_FLOAT_EQ(e->getParameter(e, kParametre), 0.2f);
        h.Ferme();
    }
    // The last instance wrote the map back (the file above is on one line;
    // the writer indents).
    const std::string ecrit = racine.Lit("control/Apprise.xml");
    EXPECT_NE(ecrit.find("\n  <map name=\"map\">"), std::string::npos) << ecrit;
    EXPECT_NE(ecrit.find("<control type=\"cc\" id=\"20\">"), std::string::npos) << ecrit;
}
