/*
 * Picks at compile time, from a field's C++ type, the code that turns JSON into the value and
 * back. Lists and records call the codecs of their elements, so nested values need nothing extra.
 * Plain values and assets are set during Read, but object and component references are only noted
 * there and filled by functions handed to LoadContext::Defer. The value being read must therefore
 * stay at its address until those functions have run.
 */
#pragma once
// How each kind of field value is read from a scene file and written to the state dump.
//
//   bool, int, float, std::string     JSON booleans, numbers, strings
//   Vector2, Vector3, Color           [x, y], [x, y, z], [r, g, b, a]
//   enumerations                      their names, from an EnumNames<E> specialisation
//   Ref<SceneObject>                  a path from the file's top level, "Bus/Mary", or null
//   Ref<C> for a component type C     the path of the object that carries it
//   std::shared_ptr<const A>          an asset of kind A by name (template, sprite, clip...)
//   std::vector<T>                    a list of any of these
//   records                           an object of named fields, from a static Describe()
//
// Dumps write enumerations by name, objects by path, assets by name and never an address.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Text.h"
#include "platform/content/Assets.h"
#include "platform/content/FieldNames.h"
#include "platform/content/Json.h"
#include "platform/content/LoadContext.h"

namespace plimble {

// EnumNames has no general definition, so for an enumeration without a specialisation the
// expression `values` is ill-formed, the second template drops out and the answer is false instead
// of a compile error.
template <class T, class = void>
struct HasEnumNames : std::false_type {};
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::values)>> : std::true_type {};

// A static member kKind is what marks a class as an asset; the asset codec also puts it in its
// error messages.
template <class T, class = void>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<T, std::void_t<decltype(T::kKind)>> : std::true_type {};

template <class T, class = void>
struct IsRecord : std::false_type {};

// The call to Describe is only type-checked here, never run. It must accept a RecordBuilder<T>&,
// so a Describe that takes another builder, as a component's does, doesn't make its class a
// record.
template <class T>
struct IsRecord<T, std::void_t<decltype(T::Describe(std::declval<RecordBuilder<T>&>()))>> : std::true_type {};

// Reads a value of type T from JSON (Read) and writes it (Write).
template <class T, class = void>
struct FieldCodec {
    // The condition depends on T, so it fails only when this general template is really used for
    // some type, not whenever the header is included.
    static_assert(sizeof(T) == 0,
                  "This field type cannot be set from a scene file: use bool, int, float, std::string, "
                  "a vector, a colour, an enumeration with EnumNames, a Ref, an asset pointer, a list "
                  "or a record with a static Describe(RecordBuilder<T>&).");
};

namespace detail {
// It never returns, so the codecs below call it as a guard and go on to convert the value without
// an else.
[[noreturn]] void ExpectFailure(LoadContext& ctx, const char* expected, const Json& got);
float ReadFloat(const Json& j, LoadContext& ctx);
int ReadInt(const Json& j, LoadContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& out, LoadContext& ctx) {
        // No conversion is tried: 1, 0 and "true" are refused like any other kind.
        if (!j.is_boolean()) detail::ExpectFailure(ctx, "true or false", j);
        out = j.get<bool>();
    }
    static Json Write(const bool& v) { return v; }
};

template <>
struct FieldCodec<int> {
    static void Read(const Json& j, int& out, LoadContext& ctx) { out = detail::ReadInt(j, ctx); }
    static Json Write(const int& v) { return v; }
};

template <>
struct FieldCodec<float> {
    static void Read(const Json& j, float& out, LoadContext& ctx) { out = detail::ReadFloat(j, ctx); }
    static Json Write(const float& v) { return FloatToJson(v); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) detail::ExpectFailure(ctx, "a string", j);
        out = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(const Json& j, Vector2& out, LoadContext& ctx);
    static Json Write(const Vector2& v) { return Json::array({FloatToJson(v.x), FloatToJson(v.y)}); }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(const Json& j, Vector3& out, LoadContext& ctx);
    static Json Write(const Vector3& v) {
        return Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)});
    }
};

template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& out, LoadContext& ctx);
    static Json Write(const Color& v) {
        return Json::array({FloatToJson(v.r), FloatToJson(v.g), FloatToJson(v.b), FloatToJson(v.a)});
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<HasEnumNames<E>::value>> {
    // Names are compared exactly, including case. A number is refused even if it equals one of the
    // enumeration's values.
    static void Read(const Json& j, E& out, LoadContext& ctx) {
        if (j.is_string()) {
            for (const auto& [name, value] : EnumNames<E>::values)
                if (j.get<std::string>() == name) {
                    out = value;
                    return;
                }
        }
        // Reached both for a value that isn't a string and for an unknown name. With the values
        // "linear" and "curve" the message begins "expected one of linear, curve, got ".
        std::string names;
        for (const auto& [name, value] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(name);
        ctx.Fail("expected one of " + names + ", got " + JsonShown(j));
    }
    static Json Write(const E& v) {
        for (const auto& [name, value] : EnumNames<E>::values)
            if (value == v) return name;
        // A value without a name, such as a combination of flags, is still dumped, as its number.
        return static_cast<long long>(v);
    }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
    static void Read(const Json& j, Ref<SceneObject>& out, LoadContext& ctx) {
        // Clears any earlier target first, so null leaves the reference empty, and a path leaves
        // it empty until the deferred step.
        out.Reset();
        if (j.is_null()) return;
        if (!j.is_string()) detail::ExpectFailure(ctx, "an object path", j);
        // Deferred because the path may name an object that comes later in the file. The path is
        // copied into the function, but `out` is held by reference, so the Ref must not move or be
        // destroyed before it runs.
        ctx.Defer([&out, path = j.get<std::string>()](LoadContext& c) {
            out = &c.RequireObject(path);
        });
    }
    static Json Write(const Ref<SceneObject>& v) { return v ? Json(v->Path()) : Json(nullptr); }
};

// Declared here again so that the error below can name a component type without this header
// including ComponentType.h.
std::string ComponentTypeNameOf(const std::type_info& type);

// is_base_of needs the full definition of C, so a file that describes a Ref<C> field must include
// the header of C, not just a forward declaration.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void Read(const Json& j, Ref<C>& out, LoadContext& ctx) {
        out.Reset();
        if (j.is_null()) return;
        if (!j.is_string()) detail::ExpectFailure(ctx, "the path of an object", j);
        ctx.Defer([&out, path = j.get<std::string>()](LoadContext& c) {
            SceneObject* o = &c.RequireObject(path);
            // The file names only the object; the field's type C selects the component on it. For
            // Ref<C>, "Bus/Mary" means the C carried by Mary, and an object without one is an
            // error.
            C* component = o->GetComponent<C>();
            if (!component) c.Fail("the object \"" + path + "\" has no " + ComponentTypeNameOf(typeid(C)));
            out = component;
        });
    }
    static Json Write(const Ref<C>& v) { return v ? Json(v->Object().Path()) : Json(nullptr); }
};

template <class A>
struct FieldCodec<std::shared_ptr<const A>, std::enable_if_t<IsAsset<A>::value>> {
    static void Read(const Json& j, std::shared_ptr<const A>& out, LoadContext& ctx) {
        out.reset();
        if (j.is_null()) return;
        // The temporary string lives until the call ends, so the pointer from c_str() is valid
        // throughout it.
        if (!j.is_string()) detail::ExpectFailure(ctx, (std::string("the name of a ") + A::kKind).c_str(), j);
        try {
            // Assets are fetched at once, not deferred. An AssetError is turned into a failure of
            // the context that also gives the asset's kind and the name asked for; other
            // exceptions pass through.
            out = ctx.GetAssets().template Get<A>(j.get<std::string>());
        } catch (const AssetError& e) {
            ctx.Fail(std::string("no ") + A::kKind + " " + Quoted(j.get<std::string>()) + " (" + e.what() + ")");
        }
    }
    static Json Write(const std::shared_ptr<const A>& v) { return v ? Json(v->name) : Json(nullptr); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    // Replaces the list's contents instead of adding to them, so an empty JSON list leaves it
    // empty.
    static void Read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) detail::ExpectFailure(ctx, "a list", j);
        // Sized once before any element is read: deferred references point into the list.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], out[i], ctx);
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
};

// --- records: plain structs listed field by field -----------------------------------------

template <class T>
class RecordBuilder {
public:
    // The two functions hide the member's type, so that fields of different types fit in one
    // vector. Each works on whichever record it is passed.
    struct Field {
        std::string name;
        std::function<void(const Json&, T&, LoadContext&)> read;
        std::function<Json(const T&)> write;
    };
    // V is deduced from the member pointer, which selects the codec. The functions keep the
    // pointer to member and no record, so they can be shared by every T.
    template <class V>
    RecordBuilder& Add(std::string name, V T::*member) {
        fields.push_back({std::move(name),
                          [member](const Json& j, T& r, LoadContext& c) { FieldCodec<V>::Read(j, r.*member, c); },
                          [member](const T& r) { return FieldCodec<V>::Write(r.*member); }});
        return *this;
    }
    std::vector<Field> fields;
};

// Describe runs once per record type, on first use, and the static list then serves all later
// reads and writes. Describe must therefore give the same fields whenever it is called.
template <class T>
const std::vector<typename RecordBuilder<T>::Field>& RecordFields() {
    static const auto fields = [] {
        RecordBuilder<T> b;
        T::Describe(b);
        return b.fields;
    }();
    return fields;
}

template <class T>
struct FieldCodec<T, std::enable_if_t<IsRecord<T>::value>> {
    static void Read(const Json& j, T& out, LoadContext& ctx) {
        if (!j.is_object()) detail::ExpectFailure(ctx, "an object of fields", j);
        // Driven by the file's keys, not by the described fields: a field the file leaves out
        // keeps the value `out` already had. Given {"x": 1} for a record of x and y, only x is
        // written.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const auto& f : RecordFields<T>())
                if (f.name == it.key()) {
                    f.read(it.value(), out, ctx);
                    known = true;
                }
            // A misspelt key is reported instead of being passed over, which would leave the
            // default in place unnoticed.
            if (!known) ctx.Fail("unknown field \"" + it.key() + "\" in a record");
        }
    }
    static Json Write(const T& v) {
        Json o = Json::object();
        // Json keeps insertion order, so a dump lists the fields in the order Describe added them.
        for (const auto& f : RecordFields<T>()) o[f.name] = f.write(v);
        return o;
    }
};

}  // namespace plimble
