#pragma once

namespace engine {

class AssetRegistry;

// Content files of the renderer's asset kinds:
//   material  {"kind": "material", "color": [r, g, b, a], "mode": "Lit" | "Unlit" | "Transparent",
//              "texture": "textures/Wood.png"}      (every key but "kind" optional)
//   mesh      {"kind": "mesh", "shape": "Box", "size": [1, 2, 1]}  a procedural low-poly shape:
//              Box (size), Plane (size x, z; subdivisions), Quad (size x, y), Sphere (radius,
//              segments, rings), Capsule and Cylinder (radius, height, segments), Cone (radius,
//              height, segments)
//   texture   a .png file (any image stb reads), drawn with its rows bottom to top
// Bad values are reported naming the file and the field; the asset then fails to load.
void RegisterRenderAssetKinds(AssetRegistry& assets);

// Makes the renderer's components nameable in content.
void RegisterRenderComponents();

}  // namespace engine
