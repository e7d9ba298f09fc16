#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace kelza {

class ProviderElementBase;

// One entry watching another; notifierOnly when it watches only the notifier object.
struct ProviderEdge
{
    ProviderElementBase *element;
    bool notifierOnly;
};

// The entries that watch one entry, in the order they started watching. An entry watched by
// thousands (a family's members all watching one provider) loses and regains them one by one
// when they rebuild or go: finding an edge goes through an index, and a removal leaves a gap that
// is swept once the gaps outnumber the edges, so that each change costs a constant on average.
class DependentEdges
{
public:
    bool empty() const { return m_index.empty(); }
    std::size_t size() const { return m_index.size(); }

    // Adds `element` at the end, or returns its edge when it is already there.
    ProviderEdge &add(ProviderElementBase *element, bool notifierOnly);
    ProviderEdge *find(const ProviderElementBase *element);
    void remove(const ProviderElementBase *element);
    // The edges in order, as they stand now: what is told may add or remove edges meanwhile.
    std::vector<ProviderEdge> snapshot() const;
    // The same, leaving the list empty.
    std::vector<ProviderEdge> takeAll();

private:
    void sweep();

    // A removed edge keeps its slot with a null element until the next sweep.
    std::vector<ProviderEdge> m_slots;
    std::unordered_map<const ProviderElementBase *, std::size_t> m_index;
};

} // namespace kelza
