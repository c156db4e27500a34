#pragma once
// What a header needs to make its own types readable from scene files, without the JSON
// library: the names of an enumeration's values and the record builder's name. The codecs
// that use them are in FieldCodec.h, for the files that read and write fields.

#include <array>
#include <utility>

namespace plimble {

// Names of an enumeration's values: specialise with
//   template <> struct EnumNames<PathTypes> {
//       static constexpr std::array<std::pair<const char*, PathTypes>, 2> values{{{"linear", PathTypes::linear}, ...}};
//   };
template <class E>
struct EnumNames;

// A record (a value of named fields) declares `static void Describe(RecordBuilder<T>&)`.
template <class T>
class RecordBuilder;

}  // namespace plimble
