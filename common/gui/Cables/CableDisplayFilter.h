#pragma once

class Cable;

// Which drawn cables are shown: all of them, only the selected one (solo),
// or those whose colour class is not masked. A set mask bit hides a class:
// bit 1 flavor 1 (red in the editor's words), 2 flavor 2 (yellow),
// 4 flavor 3 (green), 8 flavor 4 (blue), 16 flavor 5 (white).
class CableDisplayFilter
{
public:
    static constexpr int kMaskRed = 1;
    static constexpr int kMaskYellow = 2;
    static constexpr int kMaskGreen = 4;
    static constexpr int kMaskBlue = 8;
    static constexpr int kMaskWhite = 16;

    void maskColor(int bits);
    void unmaskColor(int bits);
    void setAll(bool all);
    void setSolo(bool solo);
    void setSelectedCable(Cable* cable) { selectedCable_ = cable; }
    Cable* getSelectedCable() const { return selectedCable_; }
    bool isFiltered(const Cable* cable) const;
    bool hasChanged() const { return changed_; }
    void resetChanged() { changed_ = false; }
    int getColorMask() const { return colorMask_; }
    // The mask bit of a flavor 1..5, 0 for any other.
    static int MaskOf(int flavor);

private:
    Cable* selectedCable_ = nullptr;
    int colorMask_ = 0;
    bool all_ = false;
    bool solo_ = false;
    bool changed_ = false;
};
