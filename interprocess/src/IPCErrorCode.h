#pragma once

#include <cstdint>
#include <string>

namespace Tobrisk::IPC {

enum IPCErrorCodeEnum : std::int32_t {
    kNoError = 0,
    kUnknownError = 1,
    kConnectionFailed = 2,
    kTimeout = 3,
    kOperationInProgress = 4,
    kNoMessageSent = 5,
    kMalformedMessage = 6,
};

// The result of every operation of the interprocess library, which never throws.
class IPCErrorCode {
public:
    static const IPCErrorCode ok;

    IPCErrorCode(IPCErrorCodeEnum value = kNoError, std::string detail = std::string()) : value(value), detail(std::move(detail)) {}
    virtual ~IPCErrorCode() = default;

    // True when the code holds an error.
    explicit operator bool() const { return value != kNoError; }
    bool operator==(const IPCErrorCode& other) const { return value == other.value; }
    bool operator!=(const IPCErrorCode& other) const { return value != other.value; }

    IPCErrorCodeEnum GetValue() const { return value; }
    std::string GetErrorMessage() const;
    static std::string GetErrorMessage(std::int32_t value);

    IPCErrorCodeEnum value;
    std::string detail;
};

} // namespace Tobrisk::IPC
