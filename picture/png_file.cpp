#include "picture/png_file.h"

#include <png.h>

namespace {

// libpng's simplified interface: it keeps its errors to itself (no longjmp reaches us) and says
// them in the image's message.
struct PngImage {
  png_image image{};
  explicit PngImage(const RgbImage& picture) {
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width());
    image.height = static_cast<png_uint_32>(picture.Height());
    image.format = PNG_FORMAT_RGB;
  }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

bool EncodePng(const RgbImage& picture, std::vector<uint8_t>& png, std::string& error) {
  png.clear();
  if (picture.Width() <= 0 || picture.Height() <= 0) {
    error = "a picture of no pixels";
    return false;
  }
  PngImage encoder(picture);
  const png_int_32 rowBytes = picture.Width() * 3;
  // Asked once for the size, then written into a buffer of that size.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&encoder.image, nullptr, &size, 0, picture.Row(0), rowBytes,
                                 nullptr)) {
    error = encoder.image.message;
    return false;
  }
  png.resize(size);
  if (!png_image_write_to_memory(&encoder.image, png.data(), &size, 0, picture.Row(0), rowBytes,
                                 nullptr)) {
    error = encoder.image.message;
    png.clear();
    return false;
  }
  png.resize(size);
  return true;
}
