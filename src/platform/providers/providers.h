#pragma once

// The provider container: reactive dependency injection for repositories, services and screens.
//
// Providers are global `inline const` objects declared next to the code they provide:
//   Provider<T>                 a value built once and kept
//   FutureProvider<T>           the AsyncValue<T> of a QCoro::Task<T>
//   StreamProvider<T>           the AsyncValue<T> of a Stream<T>'s latest value
//   StateNotifierProvider<N>    a StateNotifier and its state;  StateProvider<T>: a settable state
//   ...Family<T, Key>           one provider per value-equal key:  teamProvider(12)
// Pass `autoDispose` first to dispose an entry one event-loop turn after its last listener left.
// A ProviderContainer holds the entries; create functions reach it through their Ref.

#include "platform/providers/async_value.h"
#include "platform/providers/future_provider.h"
#include "platform/providers/provider.h"
#include "platform/providers/provider_container.h"
#include "platform/providers/provider_family.h"
#include "platform/providers/provider_subscription.h"
#include "platform/providers/ref.h"
#include "platform/providers/state_notifier.h"
#include "platform/providers/state_notifier_provider.h"
#include "platform/providers/stream.h"
#include "platform/providers/stream_provider.h"
#include "platform/providers/subscription.h"
