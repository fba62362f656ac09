// Cost of a call through the generated IDispatch (Invoke driven by the type-information table)
// against a direct virtual call of the same method.
#include <benchmark/benchmark.h>

#include "idl/tests/test_objects.h"
#include "platform/com/com_values.h"

namespace {

using zr::testing::TestTarget;

void BM_DirectAdd(benchmark::State& state) {
  zr::ComPtr<TestTarget> object = zr::MakeObject<TestTarget>();
  ITestTarget* target = object.Get();
  // Hides where the pointer came from, so that the compiler cannot replace the virtual call with a
  // direct or inlined one.
  benchmark::DoNotOptimize(target);
  LONG sum = 0;
  LONG a = 1;
  for (auto _ : state) {
    target->Add(a, 2, &sum);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DirectAdd);

void BM_InvokeAdd(benchmark::State& state) {
  zr::ComPtr<TestTarget> object = zr::MakeObject<TestTarget>();
  zr::ComPtr<IDispatch> disp = zr::QueryAs<IDispatch>(object->Identity());
  VARIANT args[2] = {};
  // DISPPARAMS holds arguments in reverse order: args[0] is the second argument, 2, and args[1]
  // the first, 1. The call matches Add(1, 2) in BM_DirectAdd.
  args[0].vt = args[1].vt = VT_I4;
  args[0].lVal = 2;
  args[1].lVal = 1;
  DISPPARAMS params{args, nullptr, 2, 0};
  VARIANT result{};
  for (auto _ : state) {
    // The method is chosen by its dispatch identifier, 2, so no name look-up is included in the
    // time.
    disp->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    benchmark::DoNotOptimize(result.lVal);
  }
}
BENCHMARK(BM_InvokeAdd);

// The same call with the second argument left to its default and the first given as text.
void BM_InvokeAddCoercedWithDefault(benchmark::State& state) {
  zr::ComPtr<TestTarget> object = zr::MakeObject<TestTarget>();
  zr::ComPtr<IDispatch> disp = zr::QueryAs<IDispatch>(object->Identity());
  zr::Bstr text(u"41");
  VARIANT arg{};
  arg.vt = VT_BSTR;
  // The VARIANT only borrows the string. `text` owns it and must outlive the loop, and `arg` must
  // not be cleared.
  arg.bstrVal = text.Get();
  // An argument count of 1 leaves the second argument out, so Invoke has to supply it as well as
  // convert "41" to a number.
  DISPPARAMS params{&arg, nullptr, 1, 0};
  VARIANT result{};
  for (auto _ : state) {
    disp->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    benchmark::DoNotOptimize(result.lVal);
  }
}
BENCHMARK(BM_InvokeAddCoercedWithDefault);

void BM_DirectGetName(benchmark::State& state) {
  zr::ComPtr<TestTarget> object = zr::MakeObject<TestTarget>();
  ITestTarget* target = object.Get();
  benchmark::DoNotOptimize(target);
  for (auto _ : state) {
    // Declared inside the loop so that the string returned by each call is freed before the next;
    // that release is part of the measured cost.
    zr::Bstr name;
    target->get_Name(name.ReleaseAndGetAddressOf());
    benchmark::DoNotOptimize(name.Get());
  }
}
BENCHMARK(BM_DirectGetName);

void BM_InvokeGetName(benchmark::State& state) {
  zr::ComPtr<TestTarget> object = zr::MakeObject<TestTarget>();
  zr::ComPtr<IDispatch> disp = zr::QueryAs<IDispatch>(object->Identity());
  DISPPARAMS params{nullptr, nullptr, 0, 0};
  for (auto _ : state) {
    // Owns the returned string and frees it on each pass, as the Bstr does in BM_DirectGetName, so
    // the two timings stay comparable.
    zr::Variant result;
    // Identifier 1 with DISPATCH_PROPERTYGET reads the property and takes no arguments.
    disp->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, result.Get(), nullptr, nullptr);
    benchmark::DoNotOptimize(result.Get()->bstrVal);
  }
}
BENCHMARK(BM_InvokeGetName);

}  // namespace
