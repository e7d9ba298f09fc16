#pragma once

#include "platform/providers/provider_definition.h"
#include "platform/providers/stream_element.h"

namespace kelza {

// The latest value of a Stream<T>, as an AsyncValue<T>: loading until the first value. The stream
// is listened while the entry lives and released when it is rebuilt or disposed.
//
//   inline const StreamProvider<QList<Team>> teamsListProvider{autoDispose,
//       [](Ref &ref) { return ref.watch(teamsRepositoryProvider)->watchAll(); }};
template<typename T>
class StreamProvider : public ProviderDefinition<StreamElement<T>, std::function<Stream<T>(Ref &)>>
{
public:
    using ProviderDefinition<StreamElement<T>, std::function<Stream<T>(Ref &)>>::ProviderDefinition;
};

} // namespace kelza
