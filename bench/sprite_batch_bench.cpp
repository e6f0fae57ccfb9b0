// A frame of the title screen's worst case: 686 portraits of six sprites each (4,116
// sprites from one atlas) under one camera at 1080x1920, drawn offscreen. Batched, the
// frame is one draw call; the comparison draws the same sprites one call each. The time
// is the frame thread's CPU time for a whole frame (the runtime's steps, collecting and
// sorting the sprites, building the batch and submitting it); the GPU is waited for
// outside the timing. Counters: draw calls and sprites per frame, heap allocations per
// frame.
//
// BM_SpriteOrder times the sprite batch's CPU side alone for the same 4,116 sprites: the
// check of every renderer, the sort and the quads (engine/render/sprite_order.h).
//   change:0  nothing changed (the wall standing still)
//   change:1  four sprites change their picture each frame
//   change:2  the list is new: every sprite sorted and written again (a scene's first frame)
//   change:3  four sprites turned on or off each frame (portraits blinking, as the title's
//             blinks' objects are)
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/sprite_order.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_components.h"

namespace {

constexpr int cPortraits = 686;
constexpr int cParts = 6;
constexpr int cCell = 64;

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// atlases/parts.json: six cells of different colours, "part0" to "part5".
void WritePartsAtlas(const std::filesystem::path& assets) {
  const int width = cCell * cParts;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * cCell * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const auto part = static_cast<unsigned char>((i / 4 % static_cast<std::size_t>(width)) / cCell);
    rgba[i] = static_cast<unsigned char>(40 * part);
    rgba[i + 1] = static_cast<unsigned char>(255 - 40 * part);
    rgba[i + 2] = 128;
    rgba[i + 3] = 255;
  }
  std::vector<unsigned char> png;
  stbi_write_png_to_func(AppendBytes, &png, width, cCell, 4, rgba.data(), width * 4);
  std::filesystem::create_directories(assets / "atlases");
  std::ofstream(assets / "atlases" / "parts.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::string json = R"({"image": "parts.png", "pixelsPerUnit": 100, "sprites": {)";
  for (int p = 0; p < cParts; ++p) {
    json += (p ? ", " : "") + std::string("\"part") + std::to_string(p) + "\": {\"rect\": [" +
            std::to_string(p * cCell) + ", 0, " + std::to_string(cCell) + ", " + std::to_string(cCell) + "]}";
  }
  std::ofstream(assets / "atlases" / "parts.json") << json << "}}";
}

// range(0): 1 batched, 0 one draw call per sprite.
void BM_PortraitFrame(benchmark::State& state) {
  tov::Log::SetCapture(true);
  tov::RegisterEngineComponents();
  const std::filesystem::path assets = std::filesystem::temp_directory_path() / "tovenra-bench-sprites";
  WritePartsAtlas(assets);
  tov::HeadlessPlatform platform;
  platform.SetScreenSize({1080, 1920});
  if (!platform.EnableGraphics()) {
    state.SkipWithError("no GL context through EGL");
    return;
  }
  {
    tov::Runtime runtime(platform, assets);
    runtime.GetRenderer()->SetBatching(state.range(0) != 0);
    tov::GameObject& cameraObject = runtime.CreateObject("Camera");
    cameraObject.transform.localPosition = {0, 0, -10};
    cameraObject.AddComponent<tov::Camera>();
    for (int i = 0; i < cPortraits; ++i) {
      tov::GameObject& portrait = runtime.CreateObject("Portrait");
      portrait.transform.localPosition = {static_cast<float>(i % 14) * 0.8f - 5.2f,
                                          static_cast<float>(i / 14) * 0.4f - 9.6f, 0.0f};
      for (int p = 0; p < cParts; ++p) {
        tov::GameObject& part = runtime.CreateObject("Part");
        part.SetParent(&portrait);
        auto& renderer = part.AddComponent<tov::SpriteRenderer>();
        renderer.sprite =
            tov::SpriteRef::FromAssetName(tov::Runtime::Current().GetAssets(), "parts/part" + std::to_string(p));
        renderer.sortingOrder = p;
      }
    }
    for (int i = 0; i < 3; ++i) runtime.RunFrame();
    tov::Graphics::Finish();

    tovbench::AllocationMeter allocations;
    for (auto _ : state) {
      runtime.RunFrame();
      state.PauseTiming();
      tov::Graphics::Finish();
      state.ResumeTiming();
    }
    allocations.Report(state);
    const tov::RenderStats& stats = runtime.GetRenderer()->LastFrameStats();
    state.counters["drawCalls"] = benchmark::Counter(stats.drawCalls);
    state.counters["sprites"] = benchmark::Counter(stats.sprites);
  }
  std::filesystem::remove_all(assets);
}

void BM_SpriteOrder(benchmark::State& state) {
  tov::Log::SetCapture(true);
  tov::RegisterEngineComponents();
  const std::filesystem::path assets = std::filesystem::temp_directory_path() / "tovenra-bench-sprite-order";
  WritePartsAtlas(assets);
  tov::HeadlessPlatform platform;
  if (!platform.EnableGraphics()) {
    state.SkipWithError("no GL context through EGL");
    return;
  }
  {
    tov::Runtime runtime(platform, assets);
    std::vector<tov::SpriteRenderer*> renderers;
    const tov::SpriteRef open = tov::SpriteRef::FromAssetName(tov::Runtime::Current().GetAssets(), "parts/part2");
    const tov::SpriteRef closed = tov::SpriteRef::FromAssetName(tov::Runtime::Current().GetAssets(), "parts/part3");
    for (int i = 0; i < cPortraits; ++i) {
      tov::GameObject& portrait = runtime.CreateObject("Portrait");
      portrait.transform.localPosition = {static_cast<float>(i % 14) * 0.8f - 5.2f,
                                          static_cast<float>(i / 14) * 0.4f - 9.6f, 0.0f};
      for (int p = 0; p < cParts; ++p) {
        tov::GameObject& part = runtime.CreateObject("Part");
        part.SetParent(&portrait);
        auto& renderer = part.AddComponent<tov::SpriteRenderer>();
        renderer.sprite =
            tov::SpriteRef::FromAssetName(tov::Runtime::Current().GetAssets(), "parts/part" + std::to_string(p));
        renderer.sortingOrder = p;
        renderers.push_back(&renderer);
      }
    }
    tov::SpriteBatch batch;
    tov::SpriteOrder order;
    order.Update(renderers, true, batch);
    const auto change = state.range(0);
    std::size_t blink = 0;
    tovbench::AllocationMeter allocations;
    for (auto _ : state) {
      if (change == 1) {
        for (int b = 0; b < 4; ++b) {
          tov::SpriteRenderer& eye = *renderers[(blink++ * 97 % cPortraits) * cParts + 2];
          eye.sprite = eye.sprite == open ? closed : open;
        }
      } else if (change == 3) {
        for (int b = 0; b < 4; ++b) {
          tov::GameObject& eye = renderers[(blink++ * 97 % cPortraits) * cParts + 2]->GetGameObject();
          eye.SetActive(!eye.ActiveSelf());
        }
      }
      order.Update(renderers, change == 2, batch);
    }
    allocations.Report(state);
    state.counters["sprites"] = benchmark::Counter(static_cast<double>(batch.ShownCount()));
  }
  std::filesystem::remove_all(assets);
}

BENCHMARK(BM_SpriteOrder)->ArgName("change")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_PortraitFrame)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
