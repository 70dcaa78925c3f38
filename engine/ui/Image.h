#pragma once

#include <cstdint>

#include "engine/content/Asset.h"
#include "engine/core/FieldType.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType : uint8_t { Simple, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical };

template <>
struct EnumTraits<ImageType> {
    static constexpr EnumEntry entries[] = {{"Simple", 0}, {"Filled", 1}};
};
template <>
struct EnumTraits<FillMethod> {
    static constexpr EnumEntry entries[] = {{"Horizontal", 0}, {"Vertical", 1}};
};

// A sprite stretched over its rectangle, tinted by its colour; without a sprite, a plain
// rectangle of its colour. A Filled image shows only the fraction `fillAmount` of itself, cut
// horizontally (from the left, or the right with fillOrigin 1) or vertically (from the bottom,
// or the top with fillOrigin 1): progress and health bars.
class Image final : public Graphic {
    QUIVER_COMPONENT(Image)

public:
    static void Reflect(auto& type) {
        Graphic::Reflect(type);
        type.Field("sprite", &Image::_sprite)
            .Field("type", &Image::_type)
            .Field("fillMethod", &Image::_fillMethod)
            .Field("fillOrigin", &Image::_fillOrigin)
            .Field("fillAmount", &Image::_fillAmount);
    }

    const Sprite* GetSprite() const { return _sprite.Get(); }
    // A sprite from content, or one made in code, which must outlive its use here.
    void SetSprite(const Sprite* sprite) { _sprite = Asset<Sprite>(sprite, nullptr); }
    void SetSprite(Asset<Sprite> sprite) { _sprite = sprite; }
    ImageType GetImageType() const { return _type; }
    void SetImageType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    float FillAmount() const { return _fillAmount; }
    // [Limit: clamped to 0..1]
    void SetFillAmount(float amount);

    void Populate(UiDrawList& list, const GraphicDraw& draw) override;

private:
    Asset<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
};

}  // namespace engine
