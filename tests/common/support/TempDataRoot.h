#pragma once
#include <string>

// A fresh, empty data root for one test: a temporary folder that
// KORVANE2_DATA_ROOT points at while the object lives, removed afterwards.
class TempDataRoot
{
public:
    TempDataRoot();
    ~TempDataRoot();
    TempDataRoot(const TempDataRoot&) = delete;
    TempDataRoot& operator=(const TempDataRoot&) = delete;

    const std::string& Path() const { return path_; }
    // Path of a root-relative entry.
    std::string At(const std::string& relative) const { return path_ + "/" + relative; }

    // Small file helpers for arranging and checking disk states.
    void WriteFile(const std::string& relative, const std::string& bytes) const;
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void MakeFolder(const std::string& relative) const;

private:
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};
