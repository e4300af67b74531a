// The test host's MIDI files: any bytes, at any sample rate the host's command
// line takes, are either refused with a reason or read into channel events at
// sample positions that a render can reach, in time order.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "FichierMidi.h"
#include "FuzzParts.h"

namespace
{
// The lowest rate the host's command line accepts; above it any double,
// infinity included, as atof may give.
constexpr double kFrequenceMin = 1.0;
constexpr unsigned kStatutMin = 0x80;
constexpr unsigned kSystemeMin = 0xF0;
constexpr unsigned kDonneeMax = 0x7F;

void VerifieEvenements(const std::vector<HoteVst::Evenement>& evenements)
{
    long precedente = 0;
    for (const HoteVst::Evenement& e : evenements)
    {
        FuzzParts::Check(e.position >= precedente, "events come in time order, at positions a render reaches");
        FuzzParts::Check(e.octets[0] >= kStatutMin && e.octets[0] < kSystemeMin, "a channel status opens every event");
        FuzzParts::Check(e.octets[1] <= kDonneeMax && e.octets[2] <= kDonneeMax, "data bytes are seven bits");
        precedente = e.position;
    }
}
} // namespace

// The input: the sample rate (a double, in the machine's byte order), then
// the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    double frequence = 0.0;
    if (size < sizeof frequence)
        return 0;
    std::memcpy(&frequence, data, sizeof frequence);
    if (!(frequence >= kFrequenceMin))
        return 0;
    const std::vector<unsigned char> octets(data + sizeof frequence, data + size);
    std::vector<HoteVst::Evenement> evenements;
    std::string erreur;
    if (FichierMidi::LitOctets(octets, frequence, evenements, erreur))
        VerifieEvenements(evenements);
    else
        FuzzParts::Check(!erreur.empty(), "a refused file comes with its reason");
    return 0;
}
