#pragma once

#include <cstdint>
#include <string>

namespace Tobrisk {

// Scoped timer: logs its name and duration under "timing" when it ends.
class CTiming {
public:
    CTiming(std::string name, bool milliseconds);
    virtual ~CTiming();
    virtual std::int64_t GetDuration();
    virtual std::string GetUnit() const;

    static std::int64_t NowMicros();

private:
    std::string mName;
    bool mMilliseconds;
    std::int64_t mStart;
    std::int64_t mEnd = 0;
};

} // namespace Tobrisk
