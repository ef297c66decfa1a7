// The CRT post-process shader's source text.
//
// The demo draws its finished 1224 x 672 scene texture onto the window
// through this fragment shader. It uses only the standard inputs the platform
// library feeds every shader (fragTexCoord, fragColor, texture0, colDiffuse)
// and nothing of its own, so the demo never sets a uniform for it.
#ifndef ZEK_TOOLS_CRT_CRT_SOURCE_H
#define ZEK_TOOLS_CRT_CRT_SOURCE_H

// The whole file, GLSL 330, ending in a newline.
const char *CrtShaderSource();

#endif
