#include "platform/providers/provider_container.h"

#include <QMetaObject>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace kelza {

ProviderContainer::ProviderContainer() = default;

ProviderContainer::~ProviderContainer()
{
    dispose();
}

void ProviderContainer::dispose()
{
    if (m_disposing)
        return;
    m_disposing = true;
    while (!m_elements.empty())
        drop(nextToDispose());
    m_dirty.clear();
}

ProviderElementBase &ProviderContainer::nextToDispose() const
{
    // An entry nothing watches any more. Entries whose first build never returned come first: they
    // were the latest to start.
    const std::unordered_set<const ProviderElementBase *> created(m_creationOrder.begin(), m_creationOrder.end());
    for (const auto &[key, element] : m_elements) {
        if (!created.contains(element.get()) && !element->hasDependents())
            return *element;
    }
    for (auto element = m_creationOrder.rbegin(); element != m_creationOrder.rend(); ++element) {
        if (!(*element)->hasDependents())
            return **element;
    }
    // Unreachable while the dependency graph has no cycle.
    return *m_elements.begin()->second;
}

std::shared_ptr<ProviderElementBase> ProviderContainer::find(const ProviderKey &key) const
{
    const auto it = m_elements.find(key);
    return it == m_elements.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<ProviderElementBase>> ProviderContainer::membersOf(const void *family) const
{
    std::vector<std::shared_ptr<ProviderElementBase>> members;
    for (const auto &[key, element] : m_elements) {
        if (key.origin == family && key.arg)
            members.push_back(element);
    }
    return members;
}

void ProviderContainer::mount(const std::shared_ptr<ProviderElementBase> &element)
{
    m_elements.emplace(element->key(), element);
    element->mount();
    m_creationOrder.push_back(element.get());
}

void ProviderContainer::invalidateElement(ProviderElementBase &element)
{
    if (element.isDisposed())
        return;
    if (element.hasListeners() || element.isBuilding())
        element.markDirty();
    else
        drop(element);
}

void ProviderContainer::drop(ProviderElementBase &element)
{
    // Keeps the entry alive until its disposal has run.
    const auto keep = element.shared_from_this();
    m_elements.erase(element.key());
    std::erase(m_creationOrder, &element);
    element.dispose();
}

void ProviderContainer::scheduleFlush(ProviderElementBase &element)
{
    m_dirty.push_back(element.weak_from_this());
    if (m_flushPending || m_disposing)
        return;
    m_flushPending = true;
    post([this] { flushDirty(); });
}

void ProviderContainer::flushDirty()
{
    m_flushPending = false;
    // What an entry watches builds before it, so that each entry builds once, from current inputs.
    // Building may make more entries dirty; they are built in the same turn. Entries nobody
    // listens to stay dirty until they are read.
    while (!m_dirty.empty() && !m_disposing) {
        std::vector<std::shared_ptr<ProviderElementBase>> batch;
        for (const auto &weakElement : std::exchange(m_dirty, {})) {
            if (const auto element = weakElement.lock(); element && element->isDirty())
                batch.push_back(element);
        }
        std::unordered_map<const ProviderElementBase *, std::size_t> depths;
        for (const auto &element : batch)
            element->depth(depths);
        std::stable_sort(batch.begin(), batch.end(), [&depths](const auto &left, const auto &right) {
            return depths.at(left.get()) < depths.at(right.get());
        });
        for (const auto &element : batch) {
            if (m_disposing)
                return;
            if (element->hasListeners())
                element->flush();
        }
    }
}

void ProviderContainer::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(&m_context, std::move(task), Qt::QueuedConnection);
}

} // namespace kelza
