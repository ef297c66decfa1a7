#version 330

// The scene texture as it is: its rgb, opaque. Drawn 1:1, it shows exactly
// what the scene pass left in the render texture.

in vec2 fragTexCoord;
in vec4 fragColor;

uniform sampler2D texture0;
uniform vec4 colDiffuse;

out vec4 finalColor;

void main() {
    finalColor = vec4(texture(texture0, fragTexCoord).rgb, 1.0);
}
