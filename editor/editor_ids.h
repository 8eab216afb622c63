// Command and window ids of the image editor's frame: its menu items and
// tools (one id per command, shared by menu item and tool) and the buttons of
// the insert review. The framework's own commands use the toolkit's stock ids
// (wxID_UNDO, wxID_COPY, wxID_SELECTALL, ...); the ids shared with the main
// frame are in app/command_ids.h.
#ifndef EDITOR_EDITOR_IDS_H
#define EDITOR_EDITOR_IDS_H

enum {
    ID_IMAGE_PAGE_SETUP = 3061,
    ID_IMAGE_SELECT_NONE = 3100,
    ID_IMAGE_CLEAR_CLIPBOARD = 3101,
    ID_INSERT_SKIP = 3169,
    ID_ZOOM_IN = 3175,
    ID_ZOOM_OUT = 3176,
    ID_FIT_WINDOW_TO_IMAGE = 3177,
    ID_FIT_IMAGE_TO_WINDOW = 3178,

    // The image operations: the dispatcher takes the whole range.
    ID_OPERATION_FIRST = 3179,
    ID_INCREASE_CONTRAST = 3179,
    ID_DECREASE_CONTRAST = 3180,
    ID_ADJUST_HSL = 3181,
    ID_ADJUST_LEVELS = 3182,
    ID_EQUALIZE = 3183,
    ID_GAMMA_CORRECT = 3184,
    ID_NORMALIZE = 3185,
    ID_SHARPEN = 3186,
    ID_UNSHARP_MASK = 3187,
    ID_ENHANCE = 3188,
    ID_DESPECKLE = 3189,
    ID_BLUR = 3190,
    ID_GAUSSIAN_BLUR = 3191,
    ID_COLORIZE = 3192,
    ID_CHARCOAL = 3193,
    ID_EDGE_DETECT = 3194,
    ID_EMBOSS = 3195,
    ID_IMPLODE = 3196,
    ID_MEDIAN_FILTER = 3198,
    ID_OIL_PAINT = 3199,
    ID_ADD_NOISE = 3201,
    ID_REDUCE_NOISE = 3202,
    ID_SOLARIZE = 3203,
    ID_SWIRL = 3204,
    ID_THRESHOLD = 3205,
    ID_WAVE = 3206,
    ID_NEGATE = 3207,
    ID_SPREAD = 3208,
    ID_SHADE = 3209,
    ID_MOTION_BLUR = 3210,
    ID_BORDER = 3211,
    ID_FRAME = 3212,
    ID_RAISE = 3213,
    ID_ROTATE = 3214,
    ID_HMIRROR = 3216,
    ID_VMIRROR = 3217,
    ID_IMAGE_PROPERTIES = 3219,
    ID_CROP = 3220,
    ID_RESIZE = 3221,
    ID_COLORS_MENU = 3223,
    ID_COLORS_2 = 3225,
    ID_COLORS_16 = 3226,
    ID_COLORS_256 = 3227,
    ID_COLORS_TRUE = 3228,
    ID_OPERATION_LAST = 3228,

    ID_ENHANCE_MENU = 3229,
    ID_EFFECTS_MENU = 3230,
    ID_DECORATE_MENU = 3231,
    ID_CLEAR_COMMAND_HISTORY = 3240,
};

#endif  // EDITOR_EDITOR_IDS_H
