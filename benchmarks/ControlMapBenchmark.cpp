// The control-map client's share of an audio block: controller messages
// through the map, and one glide step of every driven parameter.
#include <benchmark/benchmark.h>

#include "ControlMapClient.h"
#include "ControlMapHandler.h"

namespace
{
struct SinkHandler : ControlMapHandler
{
    void handleControl(int parameter, float value) override
    {
        benchmark::DoNotOptimize(parameter);
        benchmark::DoNotOptimize(value);
    }
};

// A client whose current map drives `count` parameters from as many controllers.
void Bind(ControlMapClient& client, int count)
{
    client.getRepository().add("bench", ControlMap(client.getRepository().takeAvailableId(), "bench"));
    client.load("bench");
    for (int i = 0; i < count; ++i)
        client.assign(cc, 1 + i, i * 3);
}
} // namespace

// Every parameter gliding: the worst block.
static void BM_ControlMapping_GlideStep(benchmark::State& state)
{
    ControlMapClient client;
    const int count = int(state.range(0));
    Bind(client, count);
    SinkHandler handler;
    float value = 0.0f;
    for (auto _ : state)
    {
        // Keep every glide active: a fresh far target each block.
        value = value > 0.5f ? 0.0f : 1.0f;
        for (int i = 0; i < count; ++i)
            client.processControl(cc, 1 + i, value);
        client.processMapping(&handler);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ControlMapping_GlideStep)->Arg(1)->Arg(16)->Arg(64);

// No controller moving: the cost of the client in a quiet block.
static void BM_ControlMapping_QuietBlock(benchmark::State& state)
{
    ControlMapClient client;
    Bind(client, int(state.range(0)));
    SinkHandler handler;
    for (auto _ : state)
        client.processMapping(&handler);
}
BENCHMARK(BM_ControlMapping_QuietBlock)->Arg(16)->Arg(64);
