/*
 * Turns error codes into fixed texts by indexing a table in enum order, adding the code's detail
 * after it.
 */
#include "IPCErrorCode.h"

namespace Tobrisk::IPC {

namespace {
// Indexed by IPCErrorCodeEnum value, so entries must stay in enum order.
const char* const IPCErrorCodeMessages[] = {
    "",
    "Unknown error.",
    "Connection to server process failed. ",
    "Timeout while waiting for a reply.",
    "Another operation is in progress.",
    "Tried to receive a reply but not message was sent.",
    "The received message is malformed.",
};
constexpr std::int32_t kMessageCount = static_cast<std::int32_t>(sizeof IPCErrorCodeMessages / sizeof IPCErrorCodeMessages[0]);
} // namespace

const IPCErrorCode IPCErrorCode::ok;

std::string IPCErrorCode::GetErrorMessage() const
{
    return GetErrorMessage(value) + detail;
}

std::string IPCErrorCode::GetErrorMessage(std::int32_t value)
{
    // kNoError and any value outside the table, such as 7, give no text.
    return value > 0 && value < kMessageCount ? IPCErrorCodeMessages[value] : "";
}

} // namespace Tobrisk::IPC
