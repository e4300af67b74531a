// The install helper's message dictionaries, on both ends of the socket: the
// helper handles the input as a received datagram, and the updater's client
// receives it as the helper's reply. A reply is taken exactly when it decodes.
// A second part of the input, when there is one, is the package the request
// may name: the helper then unpacks a real archive, and a refused one leaves
// the target folder empty.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzFolders.h"
#include "FuzzParts.h"
#include "IPCClient.h"
#include "InstallHelper.h"
#include "InstallRequest.h"
#include "MessageDictionary.h"

namespace
{
using namespace Tobrisk::IPC;

constexpr std::uint32_t kAttenteMs = 2000;
// The one folder a request may name; seeds name it, so it cannot be random.
constexpr const char* kCible = "/tmp/korvane-fuzz-helper-target";
// The package the seeds' request names; the input's second part is written there.
constexpr const char* kPaquet = "/tmp/korvane-fuzz-helper-package.tar";
constexpr std::size_t kParties = 2;

struct Bout
{
    std::string dossier;
    std::string socket;
    int ecoute = -1;
    InstallHelper aide{InstallHelper::Options{"", kCible, ::getuid(), std::chrono::milliseconds(1000)}};

    Bout()
    {
        dossier = (std::filesystem::temp_directory_path() / "korvane-fuzz-XXXXXX").string();
        FuzzParts::Check(::mkdtemp(dossier.data()) != nullptr, "a temporary folder");
        socket = dossier + "/helper.sock";
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        std::memcpy(adresse.sun_path, socket.c_str(), socket.size() + 1);
        ecoute = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        FuzzParts::Check(ecoute >= 0 && ::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0
                             && ::listen(ecoute, 4) == 0,
                         "the stand-in helper listens");
    }
};

Bout& LeBout()
{
    static Bout bout;
    return bout;
}

// The client asks, the stand-in helper answers with the input.
void CoteClient(Bout& bout, const std::string& octets)
{
    IPCClient client(InstallRequest::kUpdaterClientName, InstallRequest::kHelperServerName, bout.socket, kAttenteMs);
    FuzzParts::Check(!client.AsyncSendWithReply("ping"), "the client reaches the stand-in helper");
    const int connexion = ::accept4(bout.ecoute, nullptr, nullptr, SOCK_CLOEXEC);
    FuzzParts::Check(connexion >= 0, "the stand-in helper accepts");
    char requete[kMaxMessageBytes + 1];
    MessageDictionary demande;
    const ssize_t recue = ::recv(connexion, requete, sizeof requete, 0);
    FuzzParts::Check(recue > 0 && DecodeMessage(std::string(requete, std::size_t(recue)), demande),
                     "the client's message decodes");
    ::send(connexion, octets.data(), octets.size(), MSG_NOSIGNAL);
    std::string reponse;
    const IPCErrorCode code = client.ReceiveReply(reponse);
    MessageDictionary attendu;
    const bool decode = !octets.empty() && DecodeMessage(octets, attendu);
    FuzzParts::Check(decode == !code, "a reply is taken exactly when it decodes");
    ::close(connexion);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Bout& bout = LeBout();
    const std::vector<std::string> parties = FuzzParts::Split(data, size, kParties);
    const std::string& octets = parties[0];
    if (!parties[1].empty())
        FuzzParts::WriteFile(kPaquet, parties[1]);
    const std::string reponse = bout.aide.Handle(octets);
    FuzzParts::Check(!reponse.empty(), "the helper always answers");
    FuzzFolders::CheckLinksInside(kCible);
    FuzzParts::Check(reponse == InstallRequest::kReplyOk || FuzzFolders::IsEmpty(kCible),
                     "a refused install leaves the target empty");
    FuzzFolders::Empty(kCible);
    if (octets.size() <= kMaxMessageBytes)
        CoteClient(bout, octets);
    return 0;
}
