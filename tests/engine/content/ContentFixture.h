#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace engine::test {

// Each error as it is printed, in order.
inline std::vector<std::string> Lines(const ContentErrors& errors) {
    std::vector<std::string> lines;
    for (const ContentError& error : errors.All()) {
        lines.push_back(error.Format());
    }
    return lines;
}

// A content folder in a temp folder, an engine and the content layer over it.
class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() : content(engine, folder.Path()) {
        ComponentRegistry::Register<Sentry>();
        ComponentRegistry::Register<Beacon>();
        RegisterTestKinds(content.Assets());
    }

    void Write(const std::string& file, const std::string& text) {
        const std::filesystem::path path = folder.Path() / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Loads a scene file's text into a Building scene kept by the fixture.
    Scene& Load(const std::string& text, const std::string& file = "Scene.json") {
        Write(file, text);
        scene = std::make_unique<Scene>(engine, "Scene", file, Scene::State::Building);
        content.LoadScene(*scene, file, errors);
        return *scene;
    }

    // The Sentry on the object at `path`, or null (with a failure) when there is none.
    Sentry* SentryOn(const std::string& path) {
        GameObject* object = scene->FindByPath(path);
        EXPECT_NE(object, nullptr) << "no object " << path;
        Sentry* sentry = object ? object->GetComponent<Sentry>() : nullptr;
        EXPECT_TRUE(object == nullptr || sentry != nullptr) << "no Sentry on " << path;
        return sentry;
    }

    test::TempFolder folder;
    Engine engine;
    Content content;
    ContentErrors errors;
    std::unique_ptr<Scene> scene;
};

}  // namespace engine::test
