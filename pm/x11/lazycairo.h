// cairo and fontconfig, loaded with the first thing painted or measured:
// a process that never paints (a command-line tool that walks the
// windows) starts without them and the dozen libraries they pull in.
//
// Include this instead of <cairo.h>, <cairo-ft.h> or <fontconfig/fontconfig.h>.
// Every function of theirs that pm calls is then a name of the table below,
// and a call such as cairo_create(s) goes through it. A library that is
// missing ends the process with a message: pm cannot paint without them.
// A function that pm starts to call is added to its list below (libpm is
// linked with --no-undefined, so one that is not fails the link).
#pragma once

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

// clang-format off
#define PM_CAIRO_FUNCTIONS(X)                                                                      \
    X(cairo_arc)                                                                                   \
    X(cairo_clip)                                                                                  \
    X(cairo_close_path)                                                                            \
    X(cairo_create)                                                                                \
    X(cairo_destroy)                                                                               \
    X(cairo_device_destroy)                                                                        \
    X(cairo_device_finish)                                                                         \
    X(cairo_device_reference)                                                                      \
    X(cairo_fill)                                                                                  \
    X(cairo_font_face_destroy)                                                                     \
    X(cairo_font_face_status)                                                                      \
    X(cairo_font_options_create)                                                                   \
    X(cairo_font_options_destroy)                                                                  \
    X(cairo_font_options_set_antialias)                                                            \
    X(cairo_font_options_set_hint_metrics)                                                         \
    X(cairo_font_options_set_hint_style)                                                           \
    X(cairo_font_options_set_subpixel_order)                                                       \
    X(cairo_format_stride_for_width)                                                               \
    X(cairo_ft_font_face_create_for_pattern)                                                       \
    X(cairo_get_target)                                                                            \
    X(cairo_identity_matrix)                                                                       \
    X(cairo_image_surface_create)                                                                  \
    X(cairo_image_surface_create_for_data)                                                         \
    X(cairo_image_surface_create_from_png)                                                         \
    X(cairo_image_surface_get_data)                                                                \
    X(cairo_image_surface_get_height)                                                              \
    X(cairo_image_surface_get_stride)                                                              \
    X(cairo_image_surface_get_width)                                                               \
    X(cairo_line_to)                                                                               \
    X(cairo_matrix_init)                                                                           \
    X(cairo_matrix_init_identity)                                                                  \
    X(cairo_matrix_init_scale)                                                                     \
    X(cairo_move_to)                                                                               \
    X(cairo_new_path)                                                                              \
    X(cairo_pattern_create_for_surface)                                                            \
    X(cairo_pattern_destroy)                                                                       \
    X(cairo_pattern_set_extend)                                                                    \
    X(cairo_pattern_set_filter)                                                                    \
    X(cairo_pattern_set_matrix)                                                                    \
    X(cairo_rectangle)                                                                             \
    X(cairo_restore)                                                                               \
    X(cairo_save)                                                                                  \
    X(cairo_scale)                                                                                 \
    X(cairo_scaled_font_create)                                                                    \
    X(cairo_scaled_font_destroy)                                                                   \
    X(cairo_scaled_font_extents)                                                                   \
    X(cairo_scaled_font_text_extents)                                                              \
    X(cairo_set_antialias)                                                                         \
    X(cairo_set_line_cap)                                                                          \
    X(cairo_set_line_join)                                                                         \
    X(cairo_set_line_width)                                                                        \
    X(cairo_set_operator)                                                                          \
    X(cairo_set_scaled_font)                                                                       \
    X(cairo_set_source)                                                                            \
    X(cairo_set_source_rgb)                                                                        \
    X(cairo_set_source_surface)                                                                    \
    X(cairo_show_text)                                                                             \
    X(cairo_status)                                                                                \
    X(cairo_status_to_string)                                                                      \
    X(cairo_stroke)                                                                                \
    X(cairo_surface_destroy)                                                                       \
    X(cairo_surface_flush)                                                                         \
    X(cairo_surface_get_device)                                                                    \
    X(cairo_surface_mark_dirty)                                                                    \
    X(cairo_surface_reference)                                                                     \
    X(cairo_surface_status)                                                                        \
    X(cairo_surface_write_to_png)                                                                  \
    X(cairo_text_extents)                                                                          \
    X(cairo_toy_font_face_create)                                                                  \
    X(cairo_translate)

#define PM_FONTCONFIG_FUNCTIONS(X)                                                                 \
    X(FcConfigSubstitute)                                                                          \
    X(FcDefaultSubstitute)                                                                         \
    X(FcFontMatch)                                                                                 \
    X(FcInit)                                                                                      \
    X(FcPatternAddDouble)                                                                          \
    X(FcPatternAddInteger)                                                                         \
    X(FcPatternAddString)                                                                          \
    X(FcPatternCreate)                                                                             \
    X(FcPatternDestroy)                                                                            \
    X(FcPatternGetString)
// clang-format on

namespace pm {

#define PM_LAZYCAIRO_MEMBER(fn) decltype(&::fn) fn;
struct CairoFunctions {
    PM_CAIRO_FUNCTIONS(PM_LAZYCAIRO_MEMBER)
    PM_FONTCONFIG_FUNCTIONS(PM_LAZYCAIRO_MEMBER)
};
#undef PM_LAZYCAIRO_MEMBER

// The table, the libraries loaded at the first call.
const CairoFunctions& Cairo();

} // namespace pm

#ifndef PM_LAZYCAIRO_TABLE
#define PM_LAZYCAIRO_NAME(fn) (pm::Cairo().fn)
#define cairo_arc PM_LAZYCAIRO_NAME(cairo_arc)
#define cairo_clip PM_LAZYCAIRO_NAME(cairo_clip)
#define cairo_close_path PM_LAZYCAIRO_NAME(cairo_close_path)
#define cairo_create PM_LAZYCAIRO_NAME(cairo_create)
#define cairo_destroy PM_LAZYCAIRO_NAME(cairo_destroy)
#define cairo_device_destroy PM_LAZYCAIRO_NAME(cairo_device_destroy)
#define cairo_device_finish PM_LAZYCAIRO_NAME(cairo_device_finish)
#define cairo_device_reference PM_LAZYCAIRO_NAME(cairo_device_reference)
#define cairo_fill PM_LAZYCAIRO_NAME(cairo_fill)
#define cairo_font_face_destroy PM_LAZYCAIRO_NAME(cairo_font_face_destroy)
#define cairo_font_face_status PM_LAZYCAIRO_NAME(cairo_font_face_status)
#define cairo_font_options_create PM_LAZYCAIRO_NAME(cairo_font_options_create)
#define cairo_font_options_destroy PM_LAZYCAIRO_NAME(cairo_font_options_destroy)
#define cairo_font_options_set_antialias PM_LAZYCAIRO_NAME(cairo_font_options_set_antialias)
#define cairo_font_options_set_hint_metrics PM_LAZYCAIRO_NAME(cairo_font_options_set_hint_metrics)
#define cairo_font_options_set_hint_style PM_LAZYCAIRO_NAME(cairo_font_options_set_hint_style)
#define cairo_font_options_set_subpixel_order                                                      \
    PM_LAZYCAIRO_NAME(cairo_font_options_set_subpixel_order)
#define cairo_format_stride_for_width PM_LAZYCAIRO_NAME(cairo_format_stride_for_width)
#define cairo_ft_font_face_create_for_pattern                                                      \
    PM_LAZYCAIRO_NAME(cairo_ft_font_face_create_for_pattern)
#define cairo_get_target PM_LAZYCAIRO_NAME(cairo_get_target)
#define cairo_identity_matrix PM_LAZYCAIRO_NAME(cairo_identity_matrix)
#define cairo_image_surface_create PM_LAZYCAIRO_NAME(cairo_image_surface_create)
#define cairo_image_surface_create_for_data PM_LAZYCAIRO_NAME(cairo_image_surface_create_for_data)
#define cairo_image_surface_create_from_png PM_LAZYCAIRO_NAME(cairo_image_surface_create_from_png)
#define cairo_image_surface_get_data PM_LAZYCAIRO_NAME(cairo_image_surface_get_data)
#define cairo_image_surface_get_height PM_LAZYCAIRO_NAME(cairo_image_surface_get_height)
#define cairo_image_surface_get_stride PM_LAZYCAIRO_NAME(cairo_image_surface_get_stride)
#define cairo_image_surface_get_width PM_LAZYCAIRO_NAME(cairo_image_surface_get_width)
#define cairo_line_to PM_LAZYCAIRO_NAME(cairo_line_to)
#define cairo_matrix_init PM_LAZYCAIRO_NAME(cairo_matrix_init)
#define cairo_matrix_init_identity PM_LAZYCAIRO_NAME(cairo_matrix_init_identity)
#define cairo_matrix_init_scale PM_LAZYCAIRO_NAME(cairo_matrix_init_scale)
#define cairo_move_to PM_LAZYCAIRO_NAME(cairo_move_to)
#define cairo_new_path PM_LAZYCAIRO_NAME(cairo_new_path)
#define cairo_pattern_create_for_surface PM_LAZYCAIRO_NAME(cairo_pattern_create_for_surface)
#define cairo_pattern_destroy PM_LAZYCAIRO_NAME(cairo_pattern_destroy)
#define cairo_pattern_set_extend PM_LAZYCAIRO_NAME(cairo_pattern_set_extend)
#define cairo_pattern_set_filter PM_LAZYCAIRO_NAME(cairo_pattern_set_filter)
#define cairo_pattern_set_matrix PM_LAZYCAIRO_NAME(cairo_pattern_set_matrix)
#define cairo_rectangle PM_LAZYCAIRO_NAME(cairo_rectangle)
#define cairo_restore PM_LAZYCAIRO_NAME(cairo_restore)
#define cairo_save PM_LAZYCAIRO_NAME(cairo_save)
#define cairo_scale PM_LAZYCAIRO_NAME(cairo_scale)
#define cairo_scaled_font_create PM_LAZYCAIRO_NAME(cairo_scaled_font_create)
#define cairo_scaled_font_destroy PM_LAZYCAIRO_NAME(cairo_scaled_font_destroy)
#define cairo_scaled_font_extents PM_LAZYCAIRO_NAME(cairo_scaled_font_extents)
#define cairo_scaled_font_text_extents PM_LAZYCAIRO_NAME(cairo_scaled_font_text_extents)
#define cairo_set_antialias PM_LAZYCAIRO_NAME(cairo_set_antialias)
#define cairo_set_line_cap PM_LAZYCAIRO_NAME(cairo_set_line_cap)
#define cairo_set_line_join PM_LAZYCAIRO_NAME(cairo_set_line_join)
#define cairo_set_line_width PM_LAZYCAIRO_NAME(cairo_set_line_width)
#define cairo_set_operator PM_LAZYCAIRO_NAME(cairo_set_operator)
#define cairo_set_scaled_font PM_LAZYCAIRO_NAME(cairo_set_scaled_font)
#define cairo_set_source PM_LAZYCAIRO_NAME(cairo_set_source)
#define cairo_set_source_rgb PM_LAZYCAIRO_NAME(cairo_set_source_rgb)
#define cairo_set_source_surface PM_LAZYCAIRO_NAME(cairo_set_source_surface)
#define cairo_show_text PM_LAZYCAIRO_NAME(cairo_show_text)
#define cairo_status PM_LAZYCAIRO_NAME(cairo_status)
#define cairo_status_to_string PM_LAZYCAIRO_NAME(cairo_status_to_string)
#define cairo_stroke PM_LAZYCAIRO_NAME(cairo_stroke)
#define cairo_surface_destroy PM_LAZYCAIRO_NAME(cairo_surface_destroy)
#define cairo_surface_flush PM_LAZYCAIRO_NAME(cairo_surface_flush)
#define cairo_surface_get_device PM_LAZYCAIRO_NAME(cairo_surface_get_device)
#define cairo_surface_mark_dirty PM_LAZYCAIRO_NAME(cairo_surface_mark_dirty)
#define cairo_surface_reference PM_LAZYCAIRO_NAME(cairo_surface_reference)
#define cairo_surface_status PM_LAZYCAIRO_NAME(cairo_surface_status)
#define cairo_surface_write_to_png PM_LAZYCAIRO_NAME(cairo_surface_write_to_png)
#define cairo_text_extents PM_LAZYCAIRO_NAME(cairo_text_extents)
#define cairo_toy_font_face_create PM_LAZYCAIRO_NAME(cairo_toy_font_face_create)
#define cairo_translate PM_LAZYCAIRO_NAME(cairo_translate)
#define FcConfigSubstitute PM_LAZYCAIRO_NAME(FcConfigSubstitute)
#define FcDefaultSubstitute PM_LAZYCAIRO_NAME(FcDefaultSubstitute)
#define FcFontMatch PM_LAZYCAIRO_NAME(FcFontMatch)
#define FcInit PM_LAZYCAIRO_NAME(FcInit)
#define FcPatternAddDouble PM_LAZYCAIRO_NAME(FcPatternAddDouble)
#define FcPatternAddInteger PM_LAZYCAIRO_NAME(FcPatternAddInteger)
#define FcPatternAddString PM_LAZYCAIRO_NAME(FcPatternAddString)
#define FcPatternCreate PM_LAZYCAIRO_NAME(FcPatternCreate)
#define FcPatternDestroy PM_LAZYCAIRO_NAME(FcPatternDestroy)
#define FcPatternGetString PM_LAZYCAIRO_NAME(FcPatternGetString)
#endif
