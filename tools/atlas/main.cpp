// tovenra_atlas: the build's portrait atlas step, and a contact sheet for reviewing the art.
//
//   tovenra_atlas pack --image OUT.png --json OUT.json [--ppu P] [--padding N] [--max-side N] IN.png...
//     Packs the part images (all drawn on one canvas; each sprite is named after its file)
//     into OUT.png and writes OUT.json; the JSON names OUT.png by its file name.
//   tovenra_atlas sheet --json ATLAS.json --out SHEET.png [--canvas N] [--distort]
//     Composes every card's portrait from the atlas onto a grid; N is the parts' canvas side.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/atlas/atlas_packer.h"
#include "tools/atlas/contact_sheet.h"
#include "tools/atlas/image_io.h"

namespace fs = std::filesystem;
using namespace tov::atlas;

namespace {

int Usage() {
  std::cerr << "usage: tovenra_atlas pack --image OUT.png --json OUT.json [--ppu P] [--padding N] [--max-side N] "
               "IN.png...\n"
               "       tovenra_atlas sheet --json ATLAS.json --out SHEET.png [--canvas N] [--distort]\n";
  return 2;
}

int PackCommand(const std::vector<std::string>& args) {
  fs::path imageOut, jsonOut;
  float ppu = 100.0f;
  PackOptions options;
  std::vector<fs::path> inputs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--image" && hasValue) {
      imageOut = args[++i];
    } else if (a == "--json" && hasValue) {
      jsonOut = args[++i];
    } else if (a == "--ppu" && hasValue) {
      ppu = std::stof(args[++i]);
    } else if (a == "--padding" && hasValue) {
      options.padding = std::stoi(args[++i]);
    } else if (a == "--max-side" && hasValue) {
      options.maxSide = std::stoi(args[++i]);
    } else if (a.starts_with("--")) {
      return Usage();
    } else {
      inputs.emplace_back(a);
    }
  }
  if (imageOut.empty() || jsonOut.empty() || inputs.empty()) return Usage();

  std::vector<SourceSprite> sources;
  sources.reserve(inputs.size());
  for (const fs::path& in : inputs) sources.push_back({in.stem().string(), LoadPng(in)});
  const Atlas atlas = BuildAtlas(sources, options);

  // Write beside the final names and rename, so a reader never sees half a file.
  const fs::path imageTmp = imageOut.string() + ".tmp", jsonTmp = jsonOut.string() + ".tmp";
  SavePng(imageTmp, atlas.image);
  {
    std::ofstream out(jsonTmp);
    out << AtlasJsonText(AtlasJson(atlas, imageOut.filename().string(), ppu));
    if (!out) throw std::runtime_error("atlas: cannot write " + jsonTmp.string());
  }
  fs::rename(imageTmp, imageOut);
  fs::rename(jsonTmp, jsonOut);
  std::cout << "atlas: " << atlas.sprites.size() << " sprites in " << atlas.image.width << "x" << atlas.image.height
            << " -> " << jsonOut.string() << "\n";
  return 0;
}

int SheetCommand(const std::vector<std::string>& args) {
  fs::path jsonIn, out;
  SheetOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--json" && hasValue) {
      jsonIn = args[++i];
    } else if (args[i] == "--out" && hasValue) {
      out = args[++i];
    } else if (args[i] == "--canvas" && hasValue) {
      options.canvasSize = std::stoi(args[++i]);
    } else if (args[i] == "--distort") {
      options.distort = true;
    } else {
      return Usage();
    }
  }
  if (jsonIn.empty() || out.empty()) return Usage();
  std::ifstream in(jsonIn);
  if (!in) throw std::runtime_error("atlas: cannot read " + jsonIn.string());
  const nlohmann::json json = nlohmann::json::parse(in);
  const Image atlas = LoadPng(jsonIn.parent_path() / json.at("image").get<std::string>());
  const auto sprites = ReadSprites(json);
  SavePng(out, ContactSheet(atlas, sprites, options));
  std::cout << "atlas: contact sheet -> " << out.string() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "pack") return PackCommand(args);
    if (command == "sheet") return SheetCommand(args);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return Usage();
}
