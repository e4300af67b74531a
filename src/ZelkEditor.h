#pragma once

// The plug-in's editor object as the parameter model sees it: created with
// the plug-in and kept for its whole life, window open or not, and told of
// every parameter change. This one has no window yet and shows nothing; it
// only remembers that something changed, as the real editor does before it
// forwards the change to its widgets.
class ZelkEditor
{
public:
    // Indices from this one up address the editor's highlight channel.
    static constexpr int kIndexSurbrillance = 100000;

    virtual ~ZelkEditor() = default;

    // The echo of every setParameter call, with the index and value it got.
    virtual void setParameter(int index, float value);
    virtual void sendNoteOn(int key);
    virtual void sendNoteOff(int key);
    virtual void programChanged();

    bool AChange() const { return change_; }
    void EffaceChange() { change_ = false; }

private:
    bool change_ = false;
};
