/*
 * Submits a scaled cube to a perspective camera, runs one frame and checks the pixels read back
 * from the screen. One test looks at the lit colour and the mesh count; the other has the camera
 * produce its depth-and-normals texture and adds an effect that copies it to the screen, where its
 * bytes can be read like a colour. A mesh must be submitted before the frame that is to show it,
 * and again for each further frame.
 */
#include "engine/render/mesh_pass.h"

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"
#include "tests/support/render_fixture.h"

namespace tov::testing {
namespace {

// Shows the camera's depth-and-normals texture as its image.
class ShowDepthNormals : public Component {
 public:
  template <class V>
  void fields(V&) {}
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
    // The material is built at the first image pass and kept for the later ones.
    if (!material) {
      material = std::make_unique<Material>(
          Shader::FromSource("test/ShowDepthNormals",
                             "uniform sampler2D _CameraDepthNormalsTexture;\n"
                             "#pass\nvoid main() { fragColor = texture(_CameraDepthNormalsTexture, vUv); }\n"));
    }
    Graphics::Blit(source, destination, *material, 0);
  }
  std::unique_ptr<Material> material;
};

class MeshPassTest : public RenderTest {
 protected:
  MeshPassTest() {
    ComponentRegistry::Register<ShowDepthNormals>("ShowDepthNormals");
    GameObject& object = runtime->CreateObject("Camera");
    // With the camera at z -10 and the scaled cube reaching from -2 to 2, the front face is 8
    // units away, which the depth test relies on.
    object.transform.localPosition = glm::vec3(0.0f, 0.0f, -10.0f);
    camera = &object.AddComponent<Camera>();
    camera->orthographic = false;
    camera->farClipPlane = 20.0f;
    camera->backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    material.SetColor("_Color", glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  }

  // A frame in which a cube 4 units wide faces the camera, 8 units in front of it.
  void DrawCubeFrame() {
    Graphics::DrawMesh(*Mesh::Cube(), glm::scale(glm::mat4(1.0f), glm::vec3(4.0f)), material, 0);
    RunFrames(1);
  }

  Camera* camera;
  Material material{Shader::FromSource("test/Colour", "")};
};

TEST_F(MeshPassTest, MeshesAreDrawnLitInTheirMaterialsColour) {
  DrawCubeFrame();
  EXPECT_EQ(Stats().meshes, 1);
  const Rgba centre = ScreenCentre();
  // Lighting may darken the red, so it has a lower bound alone; green must stay exactly 0 because
  // the material has none.
  EXPECT_GT(centre.r, 60);
  EXPECT_EQ(centre.g, 0);
  EXPECT_TRUE(Near(ScreenAt(1, 1), Rgba{0, 0, 0, 255})) << "outside the cube";
  RunFrames(1);
  EXPECT_EQ(Stats().meshes, 0) << "submissions last one frame";
}

TEST_F(MeshPassTest, ACameraThatAsksGetsDepthAndNormals) {
  camera->depthTextureMode = Camera::DepthTextureMode::DepthNormals;
  camera->GetGameObject().AddComponent<ShowDepthNormals>();
  DrawCubeFrame();
  const Rgba centre = ScreenCentre();
  EXPECT_NEAR(centre.r, 128, 2) << "the front face looks straight at the camera";
  EXPECT_NEAR(centre.g, 128, 2);
  // Depth is split over two bytes, blue the coarse part and alpha the fraction of one blue step.
  // The expected 0.4 is 102 / 255, so blue is about 102 with alpha near 0, or 101 with alpha near
  // 255.
  const float depth = (static_cast<float>(centre.b) + static_cast<float>(centre.a) / 255.0f) / 255.0f;
  EXPECT_NEAR(depth, 8.0f / 20.0f, 0.01f) << "the front face is 8 of the far plane's 20 units away";
  EXPECT_TRUE(Near(ScreenAt(1, 1), Rgba{128, 128, 255, 255})) << "nothing drawn: the far plane";
}

}  // namespace
}  // namespace tov::testing
