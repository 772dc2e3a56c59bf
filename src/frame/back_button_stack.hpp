#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace frame {

// The back button's to-do list: text entries, last in first out, each naming the operation the
// next back press runs ("ExitGame", "btnHomeClicked") or an operation and its one text parameter
// joined by "*" ("ClosePopUpMenuEsc*PopUpShop").
// The entries themselves live in the game's process-wide values (engine::ProcessValues).
class BackButtonStack {
  public:
    explicit BackButtonStack(std::vector<std::string>& entries) : entries_(entries) {}

    void Push(std::string entry) { entries_.push_back(std::move(entry)); }
    // Removes the top entry; nothing happens on an empty stack.
    void Pop() {
        if (!entries_.empty()) {
            entries_.pop_back();
        }
    }
    // The top entry; empty text on an empty stack.
    std::string_view Top() const {
        return entries_.empty() ? std::string_view() : std::string_view(entries_.back());
    }
    // Removes the topmost entry equal to `entry`, wherever it sits; false when there is none.
    bool RemoveTopmost(std::string_view entry) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (*it == entry) {
                entries_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    bool Contains(std::string_view entry) const {
        for (const std::string& e : entries_) {
            if (e == entry) {
                return true;
            }
        }
        return false;
    }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }
    // Bottom first.
    const std::vector<std::string>& Entries() const { return entries_; }

  private:
    std::vector<std::string>& entries_;
};

}  // namespace frame
