#include "platform/providers/provider_container.h"

#include <QMetaObject>

#include <algorithm>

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
    while (!m_creationOrder.empty())
        drop(*m_creationOrder.back());
    // Entries whose first build never returned.
    while (!m_elements.empty())
        drop(*m_elements.begin()->second);
    m_dirty.clear();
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
    // Building may make more entries dirty; they are built in the same turn. Entries nobody
    // listens to stay dirty until they are read.
    while (!m_dirty.empty()) {
        for (const auto &weakElement : std::exchange(m_dirty, {})) {
            const auto element = weakElement.lock();
            if (element && element->hasListeners())
                element->flush();
        }
    }
}

void ProviderContainer::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(&m_context, std::move(task), Qt::QueuedConnection);
}

} // namespace kelza
