/*
 * Encodes a dictionary into the flat wire form and decodes it back, copying the packed headers
 * byte for byte. Encoding writes the header, then each entry in the map's key order. Decoding
 * checks size, magic and version, then reads exactly entryCount entries, and succeeds only when
 * the bytes end there.
 */
#include "MessageDictionary.h"

#include <cstring>

namespace Tobrisk::IPC {

namespace {

constexpr char kMagic[4] = {'K', '2', 'I', 'P'};
constexpr std::uint16_t kVersion = 1;

struct WireHeader {
    char magic[4];
    std::uint16_t version;
    std::uint16_t entryCount;
};
struct WireEntry {
    std::uint8_t kind;
    std::uint8_t reserved;
    std::uint16_t keyLength;
    std::uint32_t valueLength;
};
// The layout is the wire format: both ends are this program's builds on the
// same little-endian machine, and these sizes must never change silently.
static_assert(sizeof(WireHeader) == 8, "message header is 8 bytes on the wire");
static_assert(sizeof(WireEntry) == 8, "entry header is 8 bytes on the wire");

template <class T>
void Append(std::string& out, const T& record)
{
    // Raw struct bytes, so fields travel in the machine's own byte order.
    out.append(reinterpret_cast<const char*>(&record), sizeof record);
}

template <class T>
bool Take(const std::string& bytes, std::size_t& position, T& record)
{
    // Subtracting instead of adding avoids overflow. Position never passes the size, so the
    // difference cannot wrap.
    if (bytes.size() - position < sizeof record)
        return false;
    std::memcpy(&record, bytes.data() + position, sizeof record);
    position += sizeof record;
    return true;
}

} // namespace

std::string EncodeMessage(const MessageDictionary& dictionary)
{
    std::string out;
    WireHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.entryCount = static_cast<std::uint16_t>(dictionary.size());
    Append(out, header);
    for (const auto& [key, value] : dictionary) {
        WireEntry entry{};
        entry.kind = value.kind;
        entry.keyLength = static_cast<std::uint16_t>(key.size());
        entry.valueLength = static_cast<std::uint32_t>(value.bytes.size());
        Append(out, entry);
        out += key;
        out += value.bytes;
    }
    return out;
}

bool DecodeMessage(const std::string& bytes, MessageDictionary& dictionary)
{
    // Cleared first; after a false return it may still hold the entries read before the failure.
    dictionary.clear();
    std::size_t position = 0;
    WireHeader header{};
    // A message over 65536 bytes fails before any field is read.
    if (bytes.size() > kMaxMessageBytes || !Take(bytes, position, header) || std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        header.version != kVersion)
        return false;
    for (std::uint16_t i = 0; i < header.entryCount; ++i) {
        WireEntry entry{};
        // The kind must be 1 or 2; the reserved byte is not checked.
        if (!Take(bytes, position, entry) || (entry.kind != MessageValue::kString && entry.kind != MessageValue::kData))
            return false;
        // A 16-bit and a 32-bit length are summed as size_t, so the sum cannot wrap. For example,
        // key 3 and value 5 need 8 bytes left.
        if (bytes.size() - position < static_cast<std::size_t>(entry.keyLength) + entry.valueLength)
            return false;
        std::string key = bytes.substr(position, entry.keyLength);
        position += entry.keyLength;
        MessageValue value{entry.kind, bytes.substr(position, entry.valueLength)};
        position += entry.valueLength;
        // A repeated key rejects the whole message.
        if (!dictionary.emplace(std::move(key), std::move(value)).second)
            return false;
    }
    // Bytes left after the last entry also reject the message.
    return position == bytes.size();
}

} // namespace Tobrisk::IPC
