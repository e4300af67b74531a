#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Tobrisk::IPC {

// The wire form of one message between the updater and its install helper:
// one datagram of a sequenced-packet socket holding a small dictionary.
//
//   header: magic "K2IP" (4 bytes), version (u16), entry count (u16)
//   each entry: kind (u8: 1 string, 2 data), reserved (u8), key length (u16),
//               value length (u32), key bytes, value bytes
// Integers are little-endian.
struct MessageValue {
    static constexpr std::uint8_t kString = 1;
    static constexpr std::uint8_t kData = 2;

    std::uint8_t kind = kData;  // kString or kData
    std::string bytes;          // the value, exactly its length, no terminator
};

using MessageDictionary = std::map<std::string, MessageValue>;

constexpr std::size_t kMaxMessageBytes = 65536;
constexpr const char* kPropertySource = "source";
constexpr const char* kPropertyMessage = "message";

std::string EncodeMessage(const MessageDictionary& dictionary);
// False for anything that is not one whole, well-formed dictionary.
bool DecodeMessage(const std::string& bytes, MessageDictionary& dictionary);

} // namespace Tobrisk::IPC
