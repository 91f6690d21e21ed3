#pragma once
// The whole parameter state of the film-look effect as one flat value record. Every holder (the
// effect instance, its contexts, the state processor, each GPU pass) keeps and copies its own;
// copying is plain bytes except the input colour space, whose two strings are deep-copied.
// Profile strings live in process-wide tables (see CLutFile) so that a copy carries only hashes.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "lut/clut_cube_output.h"
#include "lut/stream_space.h"
#include "core/error.h"
#include "engine/look_modes.h"

namespace velumbra {

namespace network {
struct ProfileInfoProtocol;
}
class PresetResolver;

struct State {
  // A slider value with its range [min, max] and the output range [out_min, out_max] that
  // get_normalized_value maps it to (linearly, inverted when min > max, unclamped).
  struct Limits {
    float value = 0;
    float min = 0;
    float max = 0;
    float out_min = 0;
    float out_max = 0;

    float get_value() const { return value; }
    // out_min when the range is empty (max == min).
    float get_normalized_value() const;
  };

  // Slider forms without an output range: Segment for the grain controls, Cut for the expand
  // black and white points. Distinct types, as the preset document versions them apart.
  struct Segment {
    float value = 0;
    float min = 0;
    float max = 0;
  };
  struct Cut {
    float value = 0;
    float min = 0;
    float max = 0;
  };

  // The bloom emitter's threshold slider.
  struct Threshold {
    float upper_value = 0;
    float min = 0;
    float max = 0;

    // (1 − u) × 0.5 + 0.5 with u the position of upper_value in [min, max]: 80 in [0, 100] gives
    // 0.6. An empty range counts as u = 0 (gives 1).
    float get_upper() const;
  };

  struct Clipping {
    float low = 0;
    float high = 0;
  };

  struct MaskView {
    bool mode = false;
    float level = 1;
  };

  // Strength of one random time curve.
  struct TimeCurve {
    Limits impact;
  };

  struct Position {
    struct Coord {
      float x = 0;
      float y = 0;
    };
    Coord coord;  // −1 to 1 per axis, (0, 0) the frame centre
    bool in_progress = false;
  };

  // Reference to a profile LUT: hashes of the profile id, of its LUT container path and of its
  // cache folder. The strings sit in three process-wide tables (one lock), entered by the setters
  // and never removed, so every copy of a State resolves the same strings. The all-ones default
  // hash resolves to the empty string.
  struct CLutFile {
    static constexpr uint64_t kNoHash = 0xFFFFFFFFFFFFFFFFull;

    bool is_exist = false;  // the profile was found in its database
    bool normalize = true;  // film profile: run the film normalisation pass
    uint64_t id_hash = kNoHash;
    uint64_t path_hash = kNoHash;
    uint64_t cache_dir_hash = kNoHash;

    // Takes the profile's id and local path; leaves is_exist, normalize and the cache folder.
    void set(const network::ProfileInfoProtocol& profile);
    void set_id(const std::string& id);
    void set_cache_dir(const std::string& dir);
    // The string held under the hash; empty when none was ever set.
    std::string get_id() const;
    std::string get_path() const;
    std::string get_cache_dir() const;

   private:
    void set_profile_strings(const std::string& id, const std::string& local_path);
  };

  struct Camera {
    struct Exposure {
      bool enabled = true;
      float compensation = 0;
      float min = -3;
      float max = 3;
      float delim = 4;  // slider steps per unit
    };

    bool include = true;
    bool enabled = false;
    CLutFile profile;
    Exposure exposure;
  };

  // Chromatic-aberration reduction.
  struct CAReduction {
    bool include = true;
    bool enabled = false;
    float basic_size = 720;
    Limits amount{50, 0, 100, 0, 1};
    Limits details{50, 0, 100, 0, 6};
  };

  struct Input {
    // Rec.709 with an identity transform and the identity LUT part.
    Input();

    bool include = true;
    bool enabled = false;
    _VLBR_StreamSpace_ space;  // type kCameraStreamType is the camera entry
    Camera camera;
    CAReduction ca_reduction;
  };

  struct FilmProfile {
    bool include = true;
    bool enabled = true;
    float iso_index = 0;
    Limits impact{100, 0, 100, 0, 1};
    bool compression_enabled = true;  // cleared while a camera profile is in use
    Limits compression_impact{100, 0, 100, 0, 1};
    CLutFile profile;
  };

  struct Expand {
    struct Value {
      VLBR_BlendingMode mode = VLBR_BlendingModeNormal;
      float impact = 1;
    };

    bool include = true;
    bool enabled = true;
    bool auto_enabled = false;
    Cut blacks{0, -20, 30};
    Cut whites{100, 30, 120};
    Value value;
    Clipping clipping{0.001f, 0.001f};
  };

  struct ColorHead {
    struct Blending {
      VLBR_BlendingMode mode = VLBR_BlendingModeNormal;
      Limits opacity{100, 0, 100, 0, 1};
    };

    bool include = true;
    bool enabled = true;
    Limits yellow{0, -50, 50, -1, 1};
    Limits magenta{0, -50, 50, -1, 1};
    Limits cyan{0, -50, 50, -1, 1};
    Limits preserve_exposure{100, 0, 100, 0, 1};
    Blending blending;
    bool preserve_density = false;
    bool colors_gang = false;
  };

  struct Print {
    bool include = true;
    bool enabled = true;
    float print_density = 4;
    float exposure = 0;
    Limits tonal_contrast{0, -50, 50, -0.5f, 0.5f};
    Limits color_density{0, -100, 100, -1, 1};
    Limits saturation{100, 0, 100, 0, 1};
    bool print_film_emulation = false;
    VLBR_PrintExposureModel print_model = VLBR_PrintExposureModelDefault;
    ColorHead color_head;
  };

  struct Grain {
    struct CanvasSize {
      float width = 5200;
      float height = 3100;
    };

    bool include = true;
    bool enabled = false;
    CanvasSize canvas_size;
    Segment scale{1, 1, 12};
    Segment amount{20, 0, 100};
    Segment shadows{50, 0, 100};
    Segment midtones{75, 0, 100};
    Segment highlights{50, 0, 100};
    Segment color{50, 0, 100};
    // Its normalised value is the grain's resolution radius; the range runs from 100 down to 0,
    // so a larger value gives a smaller radius.
    Limits resolution_factor{50, 100, 0, 0.01f, 8};
    float cluster_size = 1.6f;
    float rotation = 1;
    bool is_colored = true;
    bool is_clustered = true;
    int32_t blur_mode = 1;  // 0 optical-resolution blur, otherwise the fast blur
  };

  struct Halation {
    struct Exposure {
      Limits threshold{80, 0, 100, 0, 1};
      Limits low{0, 0, 100, 0, 0.95f};
      Limits high{80, 0, 100, 0.05f, 1};
    };

    bool include = true;
    bool enabled = false;
    float basic_size = 1080;
    MaskView mask_view;
    Exposure exposure;
    Limits local_diffusion{15, 0, 100, 0, 16};
    Limits hue{50, 0, 100, 0, 1};
    Limits power{40, 0, 100, -0.5f, 2};
    Limits edge_blending{0, 0, 100, 0, 1};
    Limits blue_compensation{0, 0, 100, 0, 1};
    Limits global_diffusion{15, 0, 100, 0, 1.5f};
    Limits opacity{80, 0, 100, 0, 1};
  };

  struct Bloom {
    struct EdgesMask {
      float edge_radius = 5;
      float edge_width = 4;
      float edge_strength = 2;
      Limits details_radius{75, 0, 100, 0, 1};
    };
    struct InverseMask {
      float edge_radius = 32;
    };
    struct Emitter {
      Threshold thresholds{80, 0, 100};
      Limits diffusion_amount{30, 0, 100, 0, 1};
      Limits brightness_amplify{25, 0, 100, 0, 1.1f};
      InverseMask inverse_mask;

      // 12 × the normalised diffusion_amount.
      float get_diffusion_depth() const;
    };

    bool include = true;
    bool enabled = false;
    float basic_size = 1080;
    MaskView mask_view;
    Limits lights_mask_level{80, 0, 100, 0, 1};
    EdgesMask edges_mask;
    Emitter bloom;
    Limits falloff{80, 0, 100, 0, 1};
    Limits saturation{100, 0, 100, 0, 1};
    Limits impact{80, 0, 100, 0, 1};

    // 36 × the normalised bloom.diffusion_amount.
    float get_smoothness() const;
  };

  struct Vignette {
    struct Gradient {
      Limits size{50, 0, 100, 0, 1};
      Limits feather{100, 0, 100, 0, 1};
    };

    bool include = true;
    bool enabled = false;
    MaskView mask_view;
    Gradient gradient;
    Limits exposure{-0.25f, -2, 2, 0, 1};
    Position position;
    Limits ratio{0, -100, 100, 0, 1};
    Limits opacity{100, 0, 100, 0, 1};
  };

  struct FilmBreath {
    bool include = false;
    bool enabled = false;
    int32_t period = 3;
    int32_t length = 24;
    TimeCurve exposure{{10, 0, 100, 0, 0.2f}};
    TimeCurve contrast{{10, 0, 100, 0, 4}};
    TimeCurve color{{10, 0, 100, 0, 5}};
    Limits impact{100, 0, 100, 0, 1};
  };

  struct GateWeave {
    bool include = false;
    bool enabled = false;
    bool auto_zoom = true;
    int32_t period = 3;
    int32_t length = 24;
    // Per-frame results of the state processor.
    float scale = 1;
    float translate_x = 0;
    float translate_y = 0;
    float angle = 0;
    TimeCurve translate_curve_x{{10, 0, 100, 0, 0.0025f}};
    TimeCurve translate_curve_y{{10, 0, 100, 0, 0.0025f}};
    TimeCurve rotate{{5, 0, 100, 0, 0.01f}};
    Limits impact{100, 0, 100, 0, 1};
  };

  // Read by the render path's blur-only path; include set means "run only the blur".
  struct Blur {
    bool include = false;
    bool enabled = false;
    bool legacy = false;
    bool gang = true;
    Limits radius_r{4, 0, 120, 0, 1};
    Limits radius_g{4, 0, 120, 0, 1};
    Limits radius_b{4, 0, 120, 0, 1};
  };

  struct FalseColors {
    bool include = true;
    bool enabled = false;
  };

  struct Output {
    bool include = true;  // the output blend pass exists
    FalseColors false_colors;
    Limits opacity{100, 0, 100, 0, 1};
  };

  // Options for the external LUT generator; only the preset document reads them.
  struct Export {
    struct Options {
      CLutCubeOutput::Options::Resolution resolution = CLutCubeOutput::Options::normal;
    };
    struct Enabled {
      bool grain = false;
      bool bloom = false;
      bool halation = false;
      bool vignette = false;
      bool auto_expand = false;
      bool film_breath = false;
      bool gate_weave = false;
      bool input = true;  // apply the input colour transform in the exported LUT
    };

    Options options;
    Enabled enabled;
  };

  bool enabled = true;  // master switch: clear means the render copies the source
  Input input;
  FilmProfile film;
  Expand expand;
  Print print;
  Grain grain;
  Halation halation;
  Bloom bloom;
  Vignette vignette;
  FilmBreath film_breath;
  GateWeave gate_weave;
  Blur blur;
  Output output;
  Export export_options;  // "export" is a C++ keyword; the preset document keeps its key

  // Writes the preset document (JSON, root object "state") for the external LUT generator, with
  // the film profile, and for the camera input the camera profile, resolved through the user's
  // databases. Nothing reaches `os` unless the whole document was made. Error 0 on success.
  Error store(std::ostream& os, const PresetResolver& resolver) const;
  // Reads a preset document into this state and resolves its profiles and input colour space.
  // Fields read before a failure keep their new values.
  Error restore(std::istream& is, const PresetResolver& resolver);
};

}  // namespace velumbra
