#include "platform/providers/provider_container.h"

#include <QMetaObject>

#include <algorithm>
#include <queue>
#include <unordered_map>

namespace kelza {

namespace {

using Depths = std::unordered_map<const ProviderElementBase *, std::size_t>;

// Sorts entries so that what an entry watches comes before it; equal depths keep their order.
void sortByDepth(std::vector<std::shared_ptr<ProviderElementBase>> &elements)
{
    Depths depths;
    for (const auto &element : elements)
        element->depth(depths);
    std::stable_sort(elements.begin(), elements.end(), [&depths](const auto &left, const auto &right) {
        return depths.at(left.get()) < depths.at(right.get());
    });
}

std::vector<std::shared_ptr<ProviderElementBase>> lockAll(std::vector<std::weak_ptr<ProviderElementBase>> weak)
{
    std::vector<std::shared_ptr<ProviderElementBase>> elements;
    elements.reserve(weak.size());
    for (const auto &weakElement : weak) {
        if (auto element = weakElement.lock())
            elements.push_back(std::move(element));
    }
    return elements;
}

// An entry ready to be disposed, with its rank at hand: the queue compares ranks often.
struct ReadyEntry
{
    std::pair<bool, quint64> rank;
    std::shared_ptr<ProviderElementBase> element;

    explicit ReadyEntry(std::shared_ptr<ProviderElementBase> entry)
        : rank(entry->disposalRank())
        , element(std::move(entry))
    { }
    bool operator<(const ReadyEntry &other) const { return rank < other.rank; }
};
// The first to go on top.
using DisposalQueue = std::priority_queue<ReadyEntry>;

} // namespace

ProviderContainer::Batch::Batch(ProviderContainer &container)
    : m_container(container)
    , m_alive(container.m_lifetime)
{
    ++m_container.m_batchDepth;
}

ProviderContainer::Batch::~Batch()
{
    if (m_alive.expired())
        return;
    if (--m_container.m_batchDepth == 0 && !m_container.m_toTell.empty())
        m_container.tellListeners();
}

ProviderContainer::ProviderContainer()
    : m_thread(std::make_shared<ContainerThread>(&m_context))
{ }

ProviderContainer::~ProviderContainer()
{
    m_thread->close();
    // Also when the destruction comes from a listener or an onDispose callback while the container
    // is disposing: what is left is disposed here, and the disposal under way stops.
    m_disposing = false;
    dispose();
    m_lifetime.reset();
}

void ProviderContainer::dispose()
{
    if (m_disposing)
        return;
    m_disposing = true;
    const std::weak_ptr<const void> alive = m_lifetime;
    const Batch batch(*this);
    // What nothing watches goes first; an entry becomes ready once its last dependent is gone.
    DisposalQueue ready;
    const auto addEveryReadyEntry = [this, &ready] {
        for (const auto &[key, element] : m_elements) {
            if (!element->hasDependents())
                ready.emplace(element);
        }
    };
    addEveryReadyEntry();
    while (!m_elements.empty()) {
        if (ready.empty()) {
            // Entries disposed meanwhile by a callback, or a cycle of watches.
            addEveryReadyEntry();
            if (ready.empty())
                ready.emplace(
                    std::max_element(m_elements.begin(), m_elements.end(), [](const auto &left, const auto &right) {
                        return left.second->disposalRank() < right.second->disposalRank();
                    })->second);
        }
        const std::shared_ptr<ProviderElementBase> next = ready.top().element;
        ready.pop();
        if (next->isDisposed())
            continue;
        const auto dependencies = next->dependencies();
        drop(*next);
        if (alive.expired())
            return;
        for (const auto &dependency : dependencies) {
            if (!dependency->isDisposed() && !dependency->hasDependents())
                ready.emplace(dependency);
        }
    }
    m_dirty.clear();
}

std::shared_ptr<ProviderElementBase> ProviderContainer::find(const ProviderKey &key) const
{
    const auto it = m_elements.find(key);
    return it == m_elements.end() ? nullptr : it->second;
}

std::shared_ptr<ProviderElementBase> ProviderContainer::existingForRead(const ProviderKey &key)
{
    if (m_disposing)
        throw std::logic_error("provider read from a disposed container");
    auto element = find(key);
    if (element) {
        const ProviderElementBase::ReadPin pin(*element);
        element->flushForRead();
    }
    return element;
}

std::shared_ptr<ProviderElementBase> ProviderContainer::mountForRead(std::shared_ptr<ProviderElementBase> element)
{
    const ProviderElementBase::ReadPin pin(*element);
    mount(element);
    element->flushForRead();
    return element;
}

const void *ProviderContainer::overrideOf(const ProviderKey &key) const
{
    const auto it = m_overrides.find(key);
    return it == m_overrides.end() ? nullptr : it->second.get();
}

const void *ProviderContainer::familyOverrideOf(const ProviderKey &key) const
{
    if (!key.arg)
        return nullptr;
    const auto it = m_familyOverrides.find(key.origin);
    return it == m_familyOverrides.end() ? nullptr : it->second.get();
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
    if (const auto it = m_elements.find(element.key()); it != m_elements.end() && it->second == keep)
        m_elements.erase(it);
    const Batch batch(*this);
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
    const std::weak_ptr<const void> alive = m_lifetime;
    const Batch batch(*this);
    // What an entry watches builds before it, so that each entry builds once, from current inputs.
    // Building may make more entries dirty; they are built in the same turn. Entries nobody
    // listens to stay dirty until they are read.
    while (!m_dirty.empty() && !m_disposing) {
        std::vector<std::shared_ptr<ProviderElementBase>> dirty;
        for (auto &element : lockAll(std::exchange(m_dirty, {}))) {
            if (element->isDirty())
                dirty.push_back(std::move(element));
        }
        sortByDepth(dirty);
        for (const auto &element : dirty) {
            if (element->hasListeners())
                element->flush();
            if (alive.expired() || m_disposing)
                return;
        }
    }
}

void ProviderContainer::tell(ProviderElementBase &element)
{
    Q_ASSERT_X(m_thread->isCurrent(), "ProviderContainer", "a provider state changed on another thread");
    if (!element.m_tellPending) {
        element.m_tellPending = true;
        m_toTell.push_back(element.weak_from_this());
    }
    if (m_batchDepth == 0)
        tellListeners();
}

void ProviderContainer::tellListeners()
{
    const std::weak_ptr<const void> alive = m_lifetime;
    // What listeners change meanwhile is told in the next round.
    const Batch batch(*this);
    while (!m_toTell.empty()) {
        auto round = lockAll(std::exchange(m_toTell, {}));
        sortByDepth(round);
        for (const auto &element : round) {
            element->m_tellPending = false;
            // An entry out of date tells its listeners once it has built again.
            if (!element->isDisposed() && !element->isDirty())
                element->notifyListeners();
            if (alive.expired())
                return;
        }
    }
}

void ProviderContainer::refuseRead(ProviderElementBase &element)
{
    // The innermost build made the read, unless an onDispose callback of its previous build did.
    if (m_building.empty() || m_building.back() == &element || m_building.back()->m_replacing)
        return;
    element.refusedTo(*m_building.back());
}

void ProviderContainer::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(&m_context, std::move(task), Qt::QueuedConnection);
}

} // namespace kelza
