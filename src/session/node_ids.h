// The loaded composition's nodes by id: the first node in walk order keeps
// an id that several nodes share. One array sorted by id, filled once per
// link, rather than a tree record per node.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mova {

struct Node;

class NodeIds {
public:
    using Entry = std::pair<int32_t, Node*>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // Room for `nodes` entries, so that filling grows nothing.
    void Reserve(size_t nodes) { entries_.reserve(nodes); }
    // Adds a node in walk order; Seal() must follow the last.
    void Add(int32_t id, Node* node) { entries_.emplace_back(id, node); }
    // Sorts by id, keeping of each id the node added first.
    void Seal() {
        std::stable_sort(entries_.begin(), entries_.end(), ById);
        entries_.erase(std::unique(entries_.begin(), entries_.end(), SameId), entries_.end());
    }

    const_iterator find(int32_t id) const {
        auto found = std::lower_bound(entries_.begin(), entries_.end(), Entry{id, nullptr}, ById);
        return found != entries_.end() && found->first == id ? found : entries_.end();
    }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t count(int32_t id) const { return find(id) != end() ? 1 : 0; }
    Node* at(int32_t id) const {
        auto found = find(id);
        if (found == end()) throw std::out_of_range("NodeIds::at");
        return found->second;
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Gives the memory back too: the ids live only as long as a composition.
    void clear() { entries_ = std::vector<Entry>(); }

private:
    static bool ById(const Entry& a, const Entry& b) { return a.first < b.first; }
    static bool SameId(const Entry& a, const Entry& b) { return a.first == b.first; }

    std::vector<Entry> entries_;
};

}  // namespace mova
