#include "platform/providers/provider_element.h"

#include "platform/providers/provider_container.h"
#include "platform/providers/ref.h"

#include <algorithm>

namespace kelza {

ProviderElementBase::ProviderElementBase(ProviderContainer &container, ProviderKey key, bool autoDispose)
    : m_container(container)
    , m_key(std::move(key))
    , m_autoDispose(autoDispose)
{ }

ProviderElementBase::~ProviderElementBase() = default;

void ProviderElementBase::mount()
{
    runBuild();
    scheduleAutoDisposeCheck();
}

void ProviderElementBase::markDirty()
{
    if (m_disposed || m_dirty)
        return;
    m_dirty = true;
    m_container.scheduleFlush(*this);
    // A rebuild tells every dependent, so whatever watches this entry, directly or not, is out of
    // date too: a read of it must not return what was built from the old value.
    const auto dependents = m_dependents;
    for (const Edge &edge : dependents)
        edge.element->markDirty();
}

void ProviderElementBase::flush()
{
    if (m_dirty && !m_disposed)
        runBuild();
}

void ProviderElementBase::flushForRead()
{
    // Building again now would free the Ref the running build still uses.
    if (m_building)
        throw std::logic_error("provider depends on itself");
    flush();
}

std::size_t ProviderElementBase::depth(std::unordered_map<const ProviderElementBase *, std::size_t> &known) const
{
    if (const auto it = known.find(this); it != known.end())
        return it->second;
    std::size_t deepest = 0;
    for (const Edge &edge : m_dependencies)
        deepest = std::max(deepest, edge.element->depth(known) + 1);
    known.emplace(this, deepest);
    return deepest;
}

void ProviderElementBase::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    tearDownBuild();
    for (const Edge &edge : std::exchange(m_dependents, {}))
        std::erase_if(edge.element->m_dependencies,
                      [this](const Edge &dependency) { return dependency.element == this; });
}

void ProviderElementBase::addDependency(ProviderElementBase &dependency, bool notifierOnly)
{
    for (Edge &edge : m_dependencies) {
        if (edge.element == &dependency) {
            if (!notifierOnly) {
                edge.notifierOnly = false;
                for (Edge &back : dependency.m_dependents) {
                    if (back.element == this)
                        back.notifierOnly = false;
                }
            }
            return;
        }
    }
    m_dependencies.push_back({&dependency, notifierOnly});
    dependency.m_dependents.push_back({this, notifierOnly});
}

void ProviderElementBase::addDisposer(std::function<void()> callback)
{
    m_disposers.push_back(std::move(callback));
}

void ProviderElementBase::stateChanged()
{
    if (m_building)
        return;
    notifyDependents(false);
    notifyListeners();
}

void ProviderElementBase::listenerAdded()
{
    ++m_listenerCount;
}

void ProviderElementBase::listenerRemoved()
{
    --m_listenerCount;
    scheduleAutoDisposeCheck();
}

void ProviderElementBase::runBuild()
{
    const bool rebuilding = m_built;
    tearDownBuild();
    m_dirty = false;
    m_building = true;
    m_ref = std::make_shared<Ref>(m_container, *this);
    try {
        build(m_ref);
    } catch (...) {
        m_building = false;
        throw;
    }
    m_building = false;
    m_built = true;
    if (rebuilding) {
        notifyDependents(true);
        notifyListeners();
    }
}

void ProviderElementBase::tearDownBuild()
{
    ++m_generation;
    // The Ref outlives the onDispose callbacks: one that still uses it gets the Ref's error.
    const std::shared_ptr<Ref> ref = std::exchange(m_ref, {});
    if (ref)
        ref->detach();
    releaseBuild();
    for (const auto &callback : std::exchange(m_disposers, {})) {
        try {
            callback();
        } catch (...) {
            qWarning("kelza: an onDispose callback threw an exception");
        }
    }
    for (const Edge &edge : std::exchange(m_dependencies, {}))
        edge.element->removeDependent(this);
}

void ProviderElementBase::notifyDependents(bool rebuilt)
{
    const auto dependents = m_dependents;
    for (const Edge &edge : dependents) {
        if (rebuilt || !edge.notifierOnly)
            edge.element->markDirty();
    }
}

void ProviderElementBase::removeDependent(ProviderElementBase *dependent)
{
    std::erase_if(m_dependents, [dependent](const Edge &edge) { return edge.element == dependent; });
    scheduleAutoDisposeCheck();
}

void ProviderElementBase::scheduleAutoDisposeCheck()
{
    if (!m_autoDispose || m_disposed || hasListeners() || m_autoDisposeCheckPending)
        return;
    m_autoDisposeCheckPending = true;
    std::weak_ptr<ProviderElementBase> weakSelf = weak_from_this();
    m_container.post([weakSelf] {
        if (const auto self = weakSelf.lock())
            self->checkAutoDispose();
    });
}

void ProviderElementBase::checkAutoDispose()
{
    m_autoDisposeCheckPending = false;
    if (!m_disposed && !hasListeners())
        m_container.drop(*this);
}

} // namespace kelza
