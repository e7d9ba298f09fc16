#include "platform/providers/provider_element.h"

#include "platform/providers/provider_container.h"
#include "platform/providers/ref.h"

namespace kelza {

ProviderElementBase::ProviderElementBase(ProviderContainer &container, ProviderKey key, bool autoDispose)
    : container_(container)
    , key_(std::move(key))
    , autoDispose_(autoDispose)
{
}

ProviderElementBase::~ProviderElementBase() = default;

void ProviderElementBase::mount()
{
    runBuild();
    scheduleAutoDisposeCheck();
}

void ProviderElementBase::markDirty()
{
    if (disposed_ || dirty_)
        return;
    dirty_ = true;
    container_.scheduleFlush(*this);
}

void ProviderElementBase::flush()
{
    if (dirty_ && !disposed_)
        runBuild();
}

void ProviderElementBase::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    tearDownBuild();
    for (const Edge &edge : std::exchange(dependents_, {}))
        std::erase_if(edge.element->dependencies_,
                      [this](const Edge &dependency) { return dependency.element == this; });
}

void ProviderElementBase::addDependency(ProviderElementBase &dependency, bool notifierOnly)
{
    for (Edge &edge : dependencies_) {
        if (edge.element == &dependency) {
            if (!notifierOnly) {
                edge.notifierOnly = false;
                for (Edge &back : dependency.dependents_) {
                    if (back.element == this)
                        back.notifierOnly = false;
                }
            }
            return;
        }
    }
    dependencies_.push_back({&dependency, notifierOnly});
    dependency.dependents_.push_back({this, notifierOnly});
}

void ProviderElementBase::addDisposer(std::function<void()> callback)
{
    disposers_.push_back(std::move(callback));
}

void ProviderElementBase::stateChanged()
{
    if (building_)
        return;
    notifyDependents(false);
    notifyListeners();
}

void ProviderElementBase::listenerAdded()
{
    ++listenerCount_;
}

void ProviderElementBase::listenerRemoved()
{
    --listenerCount_;
    scheduleAutoDisposeCheck();
}

void ProviderElementBase::runBuild()
{
    const bool rebuilding = built_;
    tearDownBuild();
    dirty_ = false;
    building_ = true;
    ref_ = std::make_shared<Ref>(container_, *this);
    try {
        build(ref_);
    } catch (...) {
        building_ = false;
        throw;
    }
    building_ = false;
    built_ = true;
    if (rebuilding) {
        notifyDependents(true);
        notifyListeners();
    }
}

void ProviderElementBase::tearDownBuild()
{
    ++generation_;
    if (ref_) {
        ref_->detach();
        ref_.reset();
    }
    releaseBuild();
    for (const auto &callback : std::exchange(disposers_, {})) {
        try {
            callback();
        } catch (...) {
            qWarning("kelza: an onDispose callback threw an exception");
        }
    }
    for (const Edge &edge : std::exchange(dependencies_, {}))
        edge.element->removeDependent(this);
}

void ProviderElementBase::notifyDependents(bool rebuilt)
{
    const auto dependents = dependents_;
    for (const Edge &edge : dependents) {
        if (rebuilt || !edge.notifierOnly)
            edge.element->markDirty();
    }
}

void ProviderElementBase::removeDependent(ProviderElementBase *dependent)
{
    std::erase_if(dependents_, [dependent](const Edge &edge) { return edge.element == dependent; });
    scheduleAutoDisposeCheck();
}

void ProviderElementBase::scheduleAutoDisposeCheck()
{
    if (!autoDispose_ || disposed_ || hasListeners() || autoDisposeCheckPending_)
        return;
    autoDisposeCheckPending_ = true;
    std::weak_ptr<ProviderElementBase> weakSelf = weak_from_this();
    container_.post([weakSelf] {
        if (const auto self = weakSelf.lock())
            self->checkAutoDispose();
    });
}

void ProviderElementBase::checkAutoDispose()
{
    autoDisposeCheckPending_ = false;
    if (!disposed_ && !hasListeners())
        container_.drop(*this);
}

} // namespace kelza
