#pragma once
// The operations every signal module offers the engine, written once. A
// module header states that its class follows them with one static_assert
// after the class:
//
//     static_assert(ContratModule<CChorus, ParamChorus>::kSuivi);
//     static_assert(ContratModuleCommutable<CNoise, ParamNoise>::kSuivi);
//
// The check is at compile time only: the engine holds each module by its own
// type and calls it directly, so nothing here adds a virtual call to the
// per-sample code.
//
//  - Init(...) -> long, 0 on success. Its arguments differ from module to
//    module (record and geometry code, or only the rate), so only the name
//    and the result are held to.
//  - Fin(): frees what Init built; calling it again frees nothing twice.
//  - ChgtFreq(float rate): recomputes the rate-dependent constants; buffers,
//    geometry, states and connections stay.
//  - Parametrage(record*, long code) -> long: applies the record fields the
//    command code names; codes the module does not know are ignored.
//  - OnOff() const -> long, for the switchable modules only: nonzero while
//    some output is taken; the engine reads it at the start of each block.
#include <type_traits>
#include <utility>

namespace contrat
{
// Detection: Operation<M, Args...> is well formed and yields exactly R.
template <class R, class, template <class...> class Operation, class... Args>
struct DonneImpl : std::false_type
{
};
template <class R, template <class...> class Operation, class... Args>
struct DonneImpl<R, std::void_t<Operation<Args...>>, Operation, Args...>
    : std::is_same<R, Operation<Args...>>
{
};
template <class R, template <class...> class Operation, class... Args>
constexpr bool kDonne = DonneImpl<R, void, Operation, Args...>::value;

// The result type of a member function, whatever its arguments.
template <class F>
struct ResultatMembre
{
};
template <class R, class C, class... A>
struct ResultatMembre<R (C::*)(A...)>
{
    using Type = R;
};

template <class M>
using Init = typename ResultatMembre<decltype(&M::Init)>::Type;
template <class M>
using Fin = decltype(std::declval<M&>().Fin());
// Taken as a pointer of this exact type: a ChgtFreq(long) would otherwise
// pass through the float-to-integer conversion.
template <class M>
using ChgtFreq = decltype(static_cast<void (M::*)(float)>(&M::ChgtFreq));
// Called with a mutable record: a module that only reads its record may take
// it const.
template <class M, class Record>
using Parametrage = decltype(std::declval<M&>().Parametrage(std::declval<Record*>(), std::declval<long>()));
template <class M>
using OnOff = decltype(std::declval<const M&>().OnOff());
} // namespace contrat

template <class M, class Record>
struct ContratModule
{
    static_assert(contrat::kDonne<long, contrat::Init, M>, "Init(...) returns long, 0 on success");
    static_assert(contrat::kDonne<void, contrat::Fin, M>, "Fin() frees what Init built");
    static_assert(contrat::kDonne<void (M::*)(float), contrat::ChgtFreq, M>, "ChgtFreq(float) follows the rate");
    static_assert(contrat::kDonne<long, contrat::Parametrage, M, Record>,
                  "Parametrage(record*, long code) returns long");
    static constexpr bool kSuivi = true;
};

// A module the engine skips while none of its outputs is taken.
template <class M, class Record>
struct ContratModuleCommutable : ContratModule<M, Record>
{
    static_assert(contrat::kDonne<long, contrat::OnOff, M>, "OnOff() const returns long");
};
