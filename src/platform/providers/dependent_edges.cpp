#include "platform/providers/dependent_edges.h"

#include <algorithm>
#include <utility>

namespace kelza {

ProviderEdge &DependentEdges::add(ProviderElementBase *element, bool notifierOnly)
{
    if (ProviderEdge *existing = find(element))
        return *existing;
    m_index.emplace(element, m_slots.size());
    return m_slots.emplace_back(ProviderEdge{element, notifierOnly});
}

ProviderEdge *DependentEdges::find(const ProviderElementBase *element)
{
    const auto it = m_index.find(element);
    return it == m_index.end() ? nullptr : &m_slots[it->second];
}

void DependentEdges::remove(const ProviderElementBase *element)
{
    const auto it = m_index.find(element);
    if (it == m_index.end())
        return;
    m_slots[it->second].element = nullptr;
    m_index.erase(it);
    if (m_index.empty())
        m_slots.clear();
    else if (m_slots.size() > 2 * m_index.size())
        sweep();
}

std::vector<ProviderEdge> DependentEdges::snapshot() const
{
    std::vector<ProviderEdge> edges;
    edges.reserve(m_index.size());
    std::copy_if(m_slots.begin(), m_slots.end(), std::back_inserter(edges),
                 [](const ProviderEdge &edge) { return edge.element != nullptr; });
    return edges;
}

std::vector<ProviderEdge> DependentEdges::takeAll()
{
    auto edges = snapshot();
    m_slots.clear();
    m_index.clear();
    return edges;
}

void DependentEdges::sweep()
{
    std::erase_if(m_slots, [](const ProviderEdge &edge) { return edge.element == nullptr; });
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot)
        m_index[m_slots[slot].element] = slot;
}

} // namespace kelza
