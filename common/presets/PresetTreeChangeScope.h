#pragma once
#include <memory>

#include "FolderLock.h"
#include "PresetTree.h"
#include "Renumerotation.h"

// One operation on the tree: holds the tree's mutex and, for the outermost
// operation of a thread, the data root's advisory lock. It tells whether
// another process changed the folders since this tree last looked (the
// caller then rebuilds and refuses to act on stale indices), and raises the
// generation when this operation changed them. Without the lock (Held), or
// with a lock that cannot tell a change to the others (Writable), the caller
// refuses to act and returns FolderLock::kErrLock.
class PresetTree::ChangeScope
{
public:
    explicit ChangeScope(PresetTree& tree) : tree_(tree), guard_(tree.mutex_)
    {
        if (tree_.changeDepth_++ > 0)
            return;
        tree_.folderLock_ = std::make_unique<FolderLock>(&tree_.specific_);
        // A process killed in the middle of a change left its folders half
        // moved: they are made whole before anyone reads them, and every
        // tree then reads them again.
        if (tree_.folderLock_->Writable() && Renumerotation::Reprend(&tree_.specific_))
            tree_.folderLock_->Advance();
        const uint64_t now = tree_.folderLock_->Generation();
        stale_ = now != tree_.seenGeneration_;
        tree_.seenGeneration_ = now;
    }

    ~ChangeScope()
    {
        if (--tree_.changeDepth_ > 0)
            return;
        if (tree_.foldersChanged_)
            tree_.seenGeneration_ = tree_.folderLock_->Advance();
        tree_.foldersChanged_ = false;
        tree_.generationRaised_ = false;
        tree_.folderLock_.reset();
    }

    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

    bool Stale() const { return stale_; }
    bool Held() const { return tree_.folderLock_->Held(); }
    bool Writable() const { return tree_.folderLock_->Writable(); }
    void Accept() { stale_ = false; }

private:
    PresetTree& tree_;
    std::lock_guard<std::recursive_mutex> guard_;
    bool stale_ = false;
};
