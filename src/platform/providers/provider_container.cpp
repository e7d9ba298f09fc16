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
    if (disposing_)
        return;
    disposing_ = true;
    while (!creationOrder_.empty())
        drop(*creationOrder_.back());
    // Entries whose first build never returned.
    while (!elements_.empty())
        drop(*elements_.begin()->second);
    dirty_.clear();
}

std::shared_ptr<ProviderElementBase> ProviderContainer::find(const ProviderKey &key) const
{
    const auto it = elements_.find(key);
    return it == elements_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<ProviderElementBase>> ProviderContainer::membersOf(const void *family) const
{
    std::vector<std::shared_ptr<ProviderElementBase>> members;
    for (const auto &[key, element] : elements_) {
        if (key.origin == family && key.arg)
            members.push_back(element);
    }
    return members;
}

void ProviderContainer::mount(const std::shared_ptr<ProviderElementBase> &element)
{
    elements_.emplace(element->key(), element);
    element->mount();
    creationOrder_.push_back(element.get());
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
    elements_.erase(element.key());
    std::erase(creationOrder_, &element);
    element.dispose();
}

void ProviderContainer::scheduleFlush(ProviderElementBase &element)
{
    dirty_.push_back(element.weak_from_this());
    if (flushPending_ || disposing_)
        return;
    flushPending_ = true;
    post([this] { flushDirty(); });
}

void ProviderContainer::flushDirty()
{
    flushPending_ = false;
    // Building may make more entries dirty; they are built in the same turn. Entries nobody
    // listens to stay dirty until they are read.
    while (!dirty_.empty()) {
        for (const auto &weakElement : std::exchange(dirty_, {})) {
            const auto element = weakElement.lock();
            if (element && element->hasListeners())
                element->flush();
        }
    }
}

void ProviderContainer::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(&context_, std::move(task), Qt::QueuedConnection);
}

} // namespace kelza
