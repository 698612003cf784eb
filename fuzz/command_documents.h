// The documents the command-sequence target plays: two that exercise every
// kind of layer, and two that fail to load in different ways.
#pragma once

namespace mova::fuzz {

// Flat and 3D image layers, a camera, a linked layer, sampled and expression
// tracks, and a video layer that pre-rolls at 0.5 s and seeks.
inline constexpr const char* kRichDocument = R"(<composition id="0">
<width>640</width><height>360</height><time>0 3 0 0</time>
<children>
 <layer id="1"><name>logo</name><file_name>logo.png</file_name><time>0 3 0 0</time>
  <pos>320, 180, 0</pos><scale>100, 100, 100</scale><alpha>80</alpha>
  <keyframes_serial category="pos"><frame><time>0</time><data>0, 0, 0</data></frame>
   <frame><time>2</time><data>640, 360, 0</data></frame></keyframes_serial>
  <keyframes_serial category="rotate"><expression>time*45</expression></keyframes_serial>
 </layer>
 <layer id="2"><file_name>card.png</file_name><is_3d>1</is_3d><width>64</width><height>32</height>
  <time>0.5 2 0 0</time><blending_mode>1</blending_mode>
  <keyframes category="orientation"><frame><time>0</time><data>0, 0, 0</data></frame>
   <frame><time>1</time><data>0, 90, 0</data></frame></keyframes>
  <keyframes_serial category="orientation"><frame><time>0</time><data>0, 0, 0</data></frame>
   <frame><time>1</time><data>0, 90, 0</data></frame>
   <expression>loopOut(type="pingpong",numKeys=0)</expression></keyframes_serial>
  <keyframes_serial category="scale" data="4 0"/>
 </layer>
 <layer id="3"><camera_zoom>500</camera_zoom><pos>320, 180, -500</pos><anchorpoint>320, 180, 0</anchorpoint>
  <keyframes_serial category="anchorpoint"><expression>[wiggle(2,5)[0],wiggle(1,8)[1]]</expression></keyframes_serial>
 </layer>
 <layer id="4"><setted_parent>2</setted_parent><file_name>badge.png</file_name><is_3d>1</is_3d>
  <width>8</width><height>8</height><alpha>50</alpha></layer>
 <layer id="5"><file_name>clip.mp4</file_name><is_mp4>1</is_mp4><width>32</width><height>18</height>
  <time>1 1.5 0.25 0</time></layer>
</children></composition>)";

// Two video layers that take the one player from each other, one of them in
// 3D, and a layer whose link would make it its own ancestor.
inline constexpr const char* kVideoDocument = R"(<composition id="0">
<width>320</width><height>240</height><time>0 2 0 0</time>
<children>
 <layer id="1"><file_name>a.mp4</file_name><is_mp4>1</is_mp4><width>16</width><height>16</height>
  <time>0 1 0 0</time></layer>
 <layer id="2"><file_name>b.mp4</file_name><is_mp4>1</is_mp4><is_3d>1</is_3d><width>16</width><height>16</height>
  <time>0.75 1.25 0.5 0</time>
  <keyframes_serial category="alpha"><frame><time>0</time><data>0</data></frame>
   <frame><time>1</time><data>100</data></frame></keyframes_serial></layer>
 <layer id="3"><setted_parent>3</setted_parent><file_name>c.png</file_name></layer>
</children></composition>)";

inline constexpr const char* kTruncatedDocument = "<composition id=\"0\"><children><layer id=\"1\"><file_name>x.png";
inline constexpr const char* kEmptyDocument = "<!-- nothing -->";

}  // namespace mova::fuzz
