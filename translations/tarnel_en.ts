<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>tarnel::MainWC</name>
    <message>
        <source>Tarnel - </source>
        <translation>Tarnel - </translation>
    </message>
    <message>
        <source>未命名.trl</source>
        <translation>Untitled.trl</translation>
    </message>
</context>
</TS>
