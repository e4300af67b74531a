// The HTTP answer as the updater's client reads it: status line, headers
// (Content-Length, Content-Range, chunked bodies) and body, from a server on
// 127.0.0.1 that sends the input as its whole answer and closes. The first
// byte chooses the reader: the resources request (body parsed as JSON), or a
// download resumed at some offset (the range checks).
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <boost/property_tree/ptree.hpp>

#include "FuzzParts.h"
#include "HttpClient.h"
#include "HttpResourceClient.h"

namespace
{
using namespace Tobrisk::UpdateManager;

constexpr std::chrono::milliseconds kAttente{2000};
constexpr int kAttenteRequeteMs = 2000;
constexpr uint8_t kModeRessources = 0;
// The first input byte modulo 4 picks the mode: 0 asks for resources, 1 to 3 resume a download at
// (mode - 1) * kPasDecalage; byte 7 gives mode 3, so offset 2000.
constexpr int kNbrModes = 4; // resources, then downloads from three offsets
constexpr std::int64_t kPasDecalage = 1000;

// Answers every connection with the current answer, whole, then closes.
class Serveur
{
public:
    // The zeroed address leaves port 0, so the kernel chooses a free loopback port, which
    // getsockname then reads back for Url.
    Serveur()
    {
        ecoute_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t longueur = sizeof adresse;
        FuzzParts::Check(ecoute_ >= 0 && ::bind(ecoute_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0
                             && ::listen(ecoute_, 4) == 0
                             && ::getsockname(ecoute_, reinterpret_cast<sockaddr*>(&adresse), &longueur) == 0,
                         "the test server listens");
        port_ = ntohs(adresse.sin_port);
        // The detached loop runs for the rest of the process on the single instance LeServeur
        // keeps.
        std::thread([this] { Boucle(); }).detach();
    }

    void Reponse(std::string reponse)
    {
        // The server thread copies reponse_ under the same mutex, so setting it here does not race
        // with a connection being answered.
        std::lock_guard<std::mutex> verrou(mutex_);
        reponse_ = std::move(reponse);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/resources/x"; }

private:
    void Boucle()
    {
        for (;;)
        {
            const int connexion = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC);
            // A failed accept is retried, so the loop never ends.
            if (connexion < 0)
                continue;
            // An answer goes out only after a whole request header; otherwise the connection is
            // closed unanswered.
            if (LitRequete(connexion))
            {
                std::string reponse;
                {
                    std::lock_guard<std::mutex> verrou(mutex_);
                    // Copied under the lock and sent without it, so a later Reponse call cannot
                    // change an answer already being sent.
                    reponse = reponse_;
                }
                // send may take only part of the bytes, so this loops until all are sent; it stops
                // on an error or a closed peer, and MSG_NOSIGNAL keeps a closed peer from raising
                // SIGPIPE.
                for (std::size_t envoye = 0; envoye < reponse.size();)
                {
                    const ssize_t n = ::send(connexion, reponse.data() + envoye, reponse.size() - envoye, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    envoye += std::size_t(n);
                }
            }
            ::shutdown(connexion, SHUT_WR);
            ::close(connexion);
        }
    }

    // Up to the blank line that ends the request's header.
    static bool LitRequete(int connexion)
    {
        std::string requete;
        char tampon[1024];
        // The search covers everything received so far, so a blank line split across two recv
        // calls is still found; two seconds without data, or a closed peer, gives false.
        while (requete.find("\r\n\r\n") == std::string::npos)
        {
            pollfd attente{connexion, POLLIN, 0};
            if (::poll(&attente, 1, kAttenteRequeteMs) <= 0)
                return false;
            const ssize_t n = ::recv(connexion, tampon, sizeof tampon, 0);
            if (n <= 0)
                return false;
            requete.append(tampon, std::size_t(n));
        }
        return true;
    }

    int ecoute_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string reponse_;
};

Serveur& LeServeur()
{
    static Serveur serveur;
    return serveur;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // An empty input has no mode byte.
    if (size == 0)
        return 0;
    Serveur& serveur = LeServeur();
    // Everything after the mode byte is the server's whole answer, set before any request is made.
    serveur.Reponse(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const int mode = data[0] % kNbrModes;
    if (mode == kModeRessources)
    {
        HttpResourceClient client(kAttente);
        boost::property_tree::ptree arbre;
        client.Get(serveur.Url(), arbre, {});
        return 0;
    }
    HttpClient client(kAttente);
    client.StartingAt((mode - 1) * kPasDecalage);
    client.Setup(serveur.Url());
    std::ostringstream corps;
    // The body is read until the client reports nothing left, and is then discarded.
    while (client.HasBytesToRead())
        client.Read(corps);
    // A download that did not complete, or whose setup failed, passes whatever its status.
    FuzzParts::Check(client.GetResult() != HttpClient::kResultComplete || !client.HasSetupSucceeded()
                         || client.GetHttpStatus() == HttpClient::kStatusOk
                         || client.GetHttpStatus() == HttpClient::kStatusPartialContent
                         || client.GetHttpStatus() == HttpClient::kStatusRangeNotSatisfiable,
                     "only a 200, 206 or 416 answer completes a download");
    return 0;
}
